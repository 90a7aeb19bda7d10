/*
 * Decides whether the machine is online by looking for a usable default route in the kernel's
 * routing tables. internetReachability reads both tables and the list of running interfaces, and
 * HasDefaultRoute judges them from its arguments alone. Nothing is sent, so a positive answer
 * means that a route exists, not that a server replies.
 */
#include "platform/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace br {
namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: "unreachable" routes

// The views point into the line and are valid only as long as its text. Runs of blanks count as
// one separator.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool Hex(std::string_view s, unsigned& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    // The whole field has to be a number: the header's "Flags" starts with the hex digit F but
    // stops at "l", so it is refused.
    return ec == std::errc() && p == s.data() + s.size();
}

// Works for any width: 8 digits of an IPv4 address, 32 of an IPv6 address or 2 of a prefix length.
bool AllZero(std::string_view s) {
    return !s.empty() && s.find_first_not_of('0') == std::string_view::npos;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ReadProc(const char* file) {
    std::ifstream in(file);
    std::ostringstream s;
    // A table that cannot be opened reads as empty text and so offers no routes.
    if (in) s << in.rdbuf();
    return s.str();
}

std::set<std::string, std::less<>> UpInterfaces() {
    std::set<std::string, std::less<>> up;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return up;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An interface appears once per address; the set keeps one copy of its name, which also
        // outlives the list freed below.
        if (a->ifa_name && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
            up.insert(a->ifa_name);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace

bool Reachability::HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                   const std::set<std::string, std::less<>>& upInterfaces) {
    bool found = false;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is a header.
    ForEachLine(ipv4Routes, [&](std::string_view line) {
        auto f = Fields(line);
        unsigned flags = 0;
        if (f.size() < 8 || !Hex(f[3], flags)) return;
        // Zero destination and zero mask match every address, which makes a route the default.
        // Flags 0003 pass, having bit 0x0001 but not 0x0200.
        if (AllZero(f[1]) && AllZero(f[7]) && (flags & kRouteUp) && !(flags & kRouteReject) &&
            upInterfaces.contains(f[0]))
            found = true;
    });
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface.
    ForEachLine(ipv6Routes, [&](std::string_view line) {
        auto f = Fields(line);
        unsigned flags = 0;
        if (f.size() < 10 || !Hex(f[8], flags)) return;
        // Flags 00200200 fail here: the reject bit is set and the up bit is not.
        if (AllZero(f[0]) && AllZero(f[1]) && (flags & kRouteUp) && !(flags & kRouteReject) &&
            upInterfaces.contains(f[9]))
            found = true;
    });
    return found;
}

NetworkReachability Reachability::internetReachability() {
    // An override answers first, without reading the system.
    if (override_) return *override_;
    return HasDefaultRoute(ReadProc("/proc/net/route"), ReadProc("/proc/net/ipv6_route"),
                           UpInterfaces())
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

}  // namespace br
