// No message may crash the Socket.IO parser, and whatever it accepts must survive being written and read again.
#include <cstdint>
#include <cstdlib>

#include "platform/realtime/SocketIoPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace socketio = duelgate::socketio;
    const auto packet = socketio::Parse({reinterpret_cast<const char*>(data), size});
    if (packet && socketio::Parse(socketio::Write(*packet)) != packet) std::abort();
    return 0;
}
