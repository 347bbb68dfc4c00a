#include "ssh/messages.h"

namespace quill {

std::string_view SSHMessageName(uint8_t number) {
  switch (number) {
    case kMsgDisconnect: return "DISCONNECT";
    case kMsgIgnore: return "IGNORE";
    case kMsgUnimplemented: return "UNIMPLEMENTED";
    case kMsgDebug: return "DEBUG";
    case kMsgServiceRequest: return "SERVICE_REQUEST";
    case kMsgServiceAccept: return "SERVICE_ACCEPT";
    case kMsgExtInfo: return "EXT_INFO";
    case kMsgKexInit: return "KEXINIT";
    case kMsgNewKeys: return "NEWKEYS";
    case kMsgKexDHInit: return "KEXDH_INIT";
    case kMsgKexDHReply: return "KEXDH_REPLY";
    case kMsgUserAuthRequest: return "USERAUTH_REQUEST";
    case kMsgUserAuthFailure: return "USERAUTH_FAILURE";
    case kMsgUserAuthSuccess: return "USERAUTH_SUCCESS";
    case kMsgUserAuthBanner: return "USERAUTH_BANNER";
    case kMsgUserAuthInfoRequest: return "USERAUTH_INFO_REQUEST";
    case kMsgUserAuthInfoResponse: return "USERAUTH_INFO_RESPONSE";
    case kMsgGlobalRequest: return "GLOBAL_REQUEST";
    case kMsgRequestSuccess: return "REQUEST_SUCCESS";
    case kMsgRequestFailure: return "REQUEST_FAILURE";
    case kMsgChannelOpen: return "CHANNEL_OPEN";
    case kMsgChannelOpenConfirmation: return "CHANNEL_OPEN_CONFIRMATION";
    case kMsgChannelOpenFailure: return "CHANNEL_OPEN_FAILURE";
    case kMsgChannelWindowAdjust: return "CHANNEL_WINDOW_ADJUST";
    case kMsgChannelData: return "CHANNEL_DATA";
    case kMsgChannelExtendedData: return "CHANNEL_EXTENDED_DATA";
    case kMsgChannelEof: return "CHANNEL_EOF";
    case kMsgChannelClose: return "CHANNEL_CLOSE";
    case kMsgChannelRequest: return "CHANNEL_REQUEST";
    case kMsgChannelSuccess: return "CHANNEL_SUCCESS";
    case kMsgChannelFailure: return "CHANNEL_FAILURE";
  }
  return "unknown";
}

}  // namespace quill
