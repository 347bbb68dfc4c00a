#pragma once
// quillmere-cli starts without Qt: connect, sites and the PNG pictures of replay run in a
// second executable, quillmere-cli-qt, which this one runs in its own place. Both print
// the same usage texts, kept here.
#include <span>
#include <string_view>

namespace quill::cli {

inline constexpr std::string_view kConnectUsage =
    "connect telnet|ssh|ssl|ws|wss HOST PORT | --site NAME [--path /P] [--origin O] "
    "[--proxy socks5://[USER@]HOST:PORT|http://[USER@]HOST:PORT] [--proxy-password-file F] [--user U] [--password-file F] [--lang big5|gb|utf8|uao] "
    "[--term TYPE] [--timeout S] [--format text|cells] [--expect TEXT | --send TEXT | --wait S]... "
    "[--known-hosts FILE] [--accept-new-host-key] [--ca-file FILE] [--identity FILE]... "
    "[--passphrase-file F] [--no-agent] [--record FILE.cast [--record-input]]";

inline constexpr std::string_view kSitesUsage =
    "sites list | add NAME URL [--lang big5|uao|gb|utf8] [--term TYPE] [--user ID] [--password-file F] "
    "[--post-login TEXT] [--login-steps STEPS] [--dup-login keep|kick] [--anti-idle SECONDS] [--anti-idle-text TEXT] "
    "[--reconnect on|off] [--resume on|off] [--double-byte-cursor on|off] [--preview on|off] [--notify on|off] [--mouse on|off] "
    "[--dim-ids TEXT] [--highlight TEXT] [--note TEXT] "
    "[--origin O] [--proxy socks5://[USER@]HOST:PORT|http://[USER@]HOST:PORT] [--proxy-password-file F] [--replace] | remove NAME | export FILE | import FILE [--replace]";

// Replaces this process with quillmere-cli-qt COMMAND ARGS: the same process id, standard
// streams and exit status. Returns only when that tool cannot be run, having said why.
int RunInQtTool(std::string_view command, std::span<char* const> args);

}  // namespace quill::cli
