#pragma once
// SSH-2 message numbers (RFC 4250 section 4.1) and their names for error texts.
#include <cstdint>
#include <string_view>

namespace quill {

enum SSHMessage : uint8_t {
  kMsgDisconnect = 1,
  kMsgIgnore = 2,
  kMsgUnimplemented = 3,
  kMsgDebug = 4,
  kMsgServiceRequest = 5,
  kMsgServiceAccept = 6,
  kMsgExtInfo = 7,
  kMsgKexInit = 20,
  kMsgNewKeys = 21,
  kMsgKexDHInit = 30,
  kMsgKexDHReply = 31,
  kMsgUserAuthRequest = 50,
  kMsgUserAuthFailure = 51,
  kMsgUserAuthSuccess = 52,
  kMsgUserAuthBanner = 53,
  // 60 answers the pending method: PK_OK (publickey), INFO_REQUEST
  // (keyboard-interactive); 61 is INFO_RESPONSE.
  kMsgUserAuthInfoRequest = 60,
  kMsgUserAuthInfoResponse = 61,
  kMsgGlobalRequest = 80,
  kMsgRequestSuccess = 81,
  kMsgRequestFailure = 82,
  kMsgChannelOpen = 90,
  kMsgChannelOpenConfirmation = 91,
  kMsgChannelOpenFailure = 92,
  kMsgChannelWindowAdjust = 93,
  kMsgChannelData = 94,
  kMsgChannelExtendedData = 95,
  kMsgChannelEof = 96,
  kMsgChannelClose = 97,
  kMsgChannelRequest = 98,
  kMsgChannelSuccess = 99,
  kMsgChannelFailure = 100,
};

// "KEXDH_REPLY", "CHANNEL_DATA", ...; "unknown" for numbers not listed.
std::string_view SSHMessageName(uint8_t number);

}  // namespace quill
