/*
 * Feeds routing-table text to the route parser and checks whether it finds a way out, then checks
 * the switch that replaces the machine's real answer. The parser cases pass both tables and the
 * set of running interfaces as arguments, so their results don't depend on the host's network. The
 * override test does touch shared static state, so it reads the real answer first and clears the
 * override at the end.
 */
#include <gtest/gtest.h>

#include "platform/services/Reachability.h"

namespace br {
namespace {

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Two rows for one interface: the zero destination and mask make the first the default route,
// while the second covers just the local subnet.
constexpr const char* kDefaultOnEth0 =
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kSubnetOnly = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kIpv6DefaultOnWlan0 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000002 00000000 00000003    wlan0\n";
// What the kernel lists when IPv6 has no way out: an "unreachable" default on the loopback.
constexpr const char* kIpv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

TEST(Reachability, ADefaultRouteThroughAnInterfaceThatIsUpReachesTheInternet) {
    struct Case {
        const char* what;
        std::string ipv4, ipv6;
        // Interfaces taken to be up. A default route counts only if its interface is in here, so
        // the same table gives true with eth0 and false with wlan0.
        std::set<std::string, std::less<>> up;
        bool reachable;
    };
    const Case cases[] = {
        {"default route on eth0", std::string(kHeader) + kDefaultOnEth0, "", {"eth0"}, true},
        {"eth0 is down", std::string(kHeader) + kDefaultOnEth0, "", {"wlan0"}, false},
        {"only the local network", std::string(kHeader) + kSubnetOnly, "", {"eth0"}, false},
        {"IPv6 only", kHeader, kIpv6DefaultOnWlan0, {"wlan0"}, true},
        {"IPv6 unreachable", kHeader, kIpv6Unreachable, {"eth0"}, false},
        {"no tables at all", "", "", {"eth0"}, false},
        {"garbage", "x y z\n\n\t\t\n00000000", "zz 00 ff\n", {"eth0"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::HasDefaultRoute(c.ipv4, c.ipv6, c.up), c.reachable) << c.what;
}

TEST(Reachability, AnOverrideAnswersInsteadOfTheMachine) {
    // Must be read before the first override, since it is what the last check compares with.
    const NetworkReachability machine = Reachability::internetReachability();
    for (auto forced :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::SetOverride(forced);
        EXPECT_EQ(Reachability::internetReachability(), forced);
        EXPECT_EQ(Reachability::IsInternetReachable(), forced != NetworkReachability::NotReachable);
    }
    // An empty optional removes the override. Left in place, it would also answer for tests that
    // run later in the process.
    Reachability::SetOverride(std::nullopt);
    EXPECT_FALSE(Reachability::overridden());
    EXPECT_EQ(Reachability::internetReachability(), machine);
}

}  // namespace
}  // namespace br
