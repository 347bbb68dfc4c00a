#!/bin/bash
# OpenSSH sshd (Debian openssh-server) on 127.0.0.1 for interop tests and benchmarks.
#   sshd_peer.sh start legacy|modern|allkeys PORT DIR   prints the listener's process id
#   sshd_peer.sh stop DIR                        stops it and its session processes
# legacy: exactly diffie-hellman-group1-sha1, ssh-dss, 3des-cbc, hmac-sha1.
# modern: sshd's own default algorithms with an ed25519 host key.
# allkeys: sshd's defaults with host keys of every type (ed25519, ECDSA on the three
#   curves, RSA 3072, DSA), for SSHD_EXTRA to pick one algorithm of a category.
# Password authentication only, for the user made by make_test_user.sh (PEER_USER
# overrides). Host keys are generated in DIR once and reused while DIR lives.
# SSHD_EXTRA holds config lines placed first (sshd keeps the first value it reads
# for a keyword), e.g. SSHD_EXTRA='RekeyLimit 1M'. Needs root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
usage="usage: sshd_peer.sh start legacy|modern|allkeys PORT DIR | stop DIR"

# host_keys MODE: "type:bits:file" of each host key the mode loads.
host_keys() {
  case "$1" in
    legacy) echo "dsa:1024:ssh_host_dsa_key" ;;
    modern) echo "ed25519:0:ssh_host_ed25519_key" ;;
    allkeys) echo "ed25519:0:ssh_host_ed25519_key ecdsa:256:ssh_host_ecdsa256_key ecdsa:384:ssh_host_ecdsa384_key" \
                  "ecdsa:521:ssh_host_ecdsa521_key rsa:3072:ssh_host_rsa_key dsa:1024:ssh_host_dsa_key" ;;
  esac
}

write_config() {
  local mode=$1 port=$2 dir=$3
  [ -n "${SSHD_EXTRA:-}" ] && printf '%s\n' "$SSHD_EXTRA"
  cat <<CONF
ListenAddress 127.0.0.1:$port
PidFile none
LogLevel VERBOSE
UsePAM no
AllowUsers ${PEER_USER:-quilltest}
PermitRootLogin no
PasswordAuthentication yes
PermitEmptyPasswords no
KbdInteractiveAuthentication no
PubkeyAuthentication no
HostbasedAuthentication no
AuthorizedKeysFile none
StrictModes no
UseDNS no
DebianBanner no
PrintMotd no
PrintLastLog no
X11Forwarding no
AllowTcpForwarding no
Compression no
LoginGraceTime 30
CONF
  local key
  for key in $(host_keys "$mode"); do echo "HostKey $dir/${key##*:}"; done
  if [ "$mode" = legacy ]; then
    cat <<CONF
HostKeyAlgorithms ssh-dss
KexAlgorithms diffie-hellman-group1-sha1
Ciphers 3des-cbc
MACs hmac-sha1
CONF
  fi
}

case "${1:-}" in
start)
  mode=${2:?$usage}; port=${3:?$usage}; dir=${4:?$usage}
  [ -n "$(host_keys "$mode")" ] || { echo "$usage" >&2; exit 2; }
  [ "$(id -u)" = 0 ] || { echo "sshd_peer.sh: must run as root" >&2; exit 1; }
  mkdir -p /run/sshd && chmod 755 /run/sshd      # privilege separation folder
  mkdir -p "$dir" && chmod 700 "$dir"
  for key in $(host_keys "$mode"); do   # type:bits:file
    IFS=: read -r keytype bits file <<<"$key"
    [ -f "$dir/$file" ] || ssh-keygen -q -t "$keytype" $([ "$bits" = 0 ] || echo "-b $bits") -N '' -f "$dir/$file"
  done
  write_config "$mode" "$port" "$dir" > "$dir/sshd_config"
  /usr/sbin/sshd -t -f "$dir/sshd_config"
  start_peer "$dir/sshd.pid" "$dir/sshd.log" "Server listening on 127.0.0.1 port $port" \
    /usr/sbin/sshd -D -e -f "$dir/sshd_config"
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/sshd.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
