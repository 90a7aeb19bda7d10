#pragma once
// Whether the internet can be reached, for the parts of the game that need it (ads). The
// answer is a local look at this machine, never a request to the outside: a default route
// (IPv4 or IPv6) through an interface that is up, running and not the loopback. It is cheap
// (two small reads of /proc and a list of interfaces) and never blocks on the network.

#include <set>
#include <string>
#include <string_view>

namespace br {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability final {
public:
    static NetworkReachability internetReachability();
    static bool IsInternetReachable() {
        return internetReachability() != NetworkReachability::NotReachable;
    }

    // The decision itself, from the text of /proc/net/route and /proc/net/ipv6_route and the
    // names of the interfaces that are up and running (loopback left out).
    static bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                const std::set<std::string, std::less<>>& upInterfaces);
};

}  // namespace br
