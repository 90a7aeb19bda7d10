#pragma once
// Whether the internet can be reached, for the parts of the game that need it (ads). The
// answer is a local look at this machine, never a request to the outside: a default route
// (IPv4 or IPv6) through an interface that is up, running and not the loopback. It is cheap
// (two small reads of /proc and a list of interfaces) and never blocks on the network.
//
// Tests and the built-in player set an override, so a run does not depend on the machine it
// runs on. The override is process-wide and outlives any engine: whoever sets it clears it
// (SetOverride(std::nullopt)).

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace br {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability final {
public:
    // The override when one is set, else what this machine looks like now.
    static NetworkReachability internetReachability();
    static bool IsInternetReachable() {
        return internetReachability() != NetworkReachability::NotReachable;
    }

    // Answers `reachability` from now on; std::nullopt goes back to looking at the machine.
    static void SetOverride(std::optional<NetworkReachability> reachability) {
        override_ = reachability;
    }
    static std::optional<NetworkReachability> overridden() { return override_; }

    // The decision itself, from the text of /proc/net/route and /proc/net/ipv6_route and the
    // names of the interfaces that are up and running (loopback left out).
    static bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                const std::set<std::string, std::less<>>& upInterfaces);

private:
    static inline std::optional<NetworkReachability> override_;
};

}  // namespace br
