#pragma once
// Reaches into TSSHHandler for tests and fuzzing: what the public interface
// does not show, and a short cut to the interactive state under fixed keys.
#include "ssh/ssh_handler.h"

namespace quill {

struct TSSHHandlerProbe {
  static bool HoldsPassword(const TSSHHandler& handler) { return !handler.password_.empty(); }

  // As if the key exchange, authentication and channel opening had run:
  // keys in force, the shell's channel confirmed as the server's serverChannel
  // with a window and maximum packet as large as the client's own.
  static void EnterInteractive(TSSHHandler& handler, const SSHDirectionKeys& clientToServer,
                               const SSHDirectionKeys& serverToClient, uint32_t serverChannel) {
    handler.identDone_ = true;
    handler.layer_.InstallKeys(clientToServer, serverToClient);
    handler.acceptedHostKey_ = {0};
    handler.serviceRequested_ = true;
    handler.channelRequested_ = true;
    handler.channelOpen_ = true;
    handler.serverChannel_ = serverChannel;
    handler.serverWindow_ = TSSHHandler::kWindowSize;
    handler.serverMaxPacket_ = TSSHHandler::kMaxPacketSize;
  }
};

}  // namespace quill
