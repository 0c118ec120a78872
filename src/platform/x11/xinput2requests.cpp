#include "platform/x11/xinput2requests.h"

#include <cstdlib>
#include <sys/uio.h>
#include <xcb/xcbext.h>

namespace xinput2 {

xcb_extension_t extension = {"XInputExtension", 0};

namespace {
constexpr std::uint8_t kQueryVersion = 47; // XIQueryVersion
constexpr std::uint8_t kSelectEvents = 46; // XISelectEvents
constexpr std::uint16_t kAllMasterDevices = 1;
constexpr std::uint32_t kRawMotionMask = 1u << kRawMotion;

// Every request starts with the extension's opcode, the request's own and the length in
// 4-byte units; xcb_send_request fills in all three.
struct RequestHead
{
    std::uint8_t extensionOpcode = 0;
    std::uint8_t requestOpcode = 0;
    std::uint16_t length = 0;
};

struct QueryVersionRequest
{
    RequestHead head;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
};
static_assert(sizeof(QueryVersionRequest) == 8);

struct QueryVersionReply
{
    std::uint8_t responseType;
    std::uint8_t pad0;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    std::uint8_t pad1[20];
};
static_assert(sizeof(QueryVersionReply) == 32);

// One event mask of one 4-byte word follows the request's fixed part.
struct SelectEventsRequest
{
    RequestHead head;
    std::uint32_t window;
    std::uint16_t maskCount;
    std::uint16_t pad0;
    std::uint16_t deviceId;
    std::uint16_t maskWords;
    std::uint32_t mask;
};
static_assert(sizeof(SelectEventsRequest) == 20);

// Sends `request` as the extension's request `opcode`; returns its sequence number.
template <typename Request>
unsigned int send(xcb_connection_t *connection, std::uint8_t opcode, const Request &request,
                  bool hasReply)
{
    static_assert(sizeof(Request) % 4 == 0);
    // xcb_send_request uses the two entries before the request's own.
    iovec parts[3] = {};
    parts[2].iov_base = const_cast<Request *>(&request);
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol = {1, &extension, opcode, !hasReply};
    return xcb_send_request(connection, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}
} // namespace

bool queryVersion2(xcb_connection_t *connection)
{
    const unsigned int sequence =
        send(connection, kQueryVersion, QueryVersionRequest{{}, 2, 0}, true);
    auto *reply =
        static_cast<QueryVersionReply *>(xcb_wait_for_reply(connection, sequence, nullptr));
    const bool usable = reply && reply->majorVersion >= 2;
    std::free(reply);
    return usable;
}

void selectRawMotion(xcb_connection_t *connection, xcb_window_t window, bool on)
{
    const SelectEventsRequest request{
        {}, window, 1, 0, kAllMasterDevices, 1, on ? kRawMotionMask : 0};
    send(connection, kSelectEvents, request, false);
}

} // namespace xinput2
