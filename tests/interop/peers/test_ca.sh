# Sourced by the TLS peers: a test certificate authority and a server certificate it
# issued.
# make_certificates DIR NAME: DIR/ca.pem (the authority), DIR/server.pem and
# DIR/server.key, for host NAME (localhost also covers 127.0.0.1).
make_certificates() {
  local dir=$1 name=$2 san
  if [ "$name" = localhost ]; then san="DNS:localhost,IP:127.0.0.1"; else san="DNS:$name"; fi
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillmere Test CA" \
    -keyout "$dir/ca.key" -out "$dir/ca.pem" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$name" -keyout "$dir/server.key" -out "$dir/server.csr"
  printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$san" >"$dir/server.ext"
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
    -days 2 -extfile "$dir/server.ext" -out "$dir/server.pem"
}
