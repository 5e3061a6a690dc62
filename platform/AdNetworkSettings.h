#pragma once
#include <string>
#include <string_view>

namespace platform {

// How the desktop's simulated advert network behaves: the host option --ads, e.g.
// "fill=0.8,latency=1.5,length=5,fail=0,retry=30", or "none" for a network that fills nothing.
struct AdNetworkSettings {
    double init = 1.0;      // seconds from InitializeSdk to the initialized event
    double latency = 1.5;   // seconds from a load request to its answer
    double fill = 0.8;      // share of loads that succeed, 0..1
    double length = 5.0;    // seconds an advert runs before its reward is earned
    double fail = 0.0;      // share of shows that fail to display, 0..1
    double retry = 30.0;    // seconds from a banner's failed load to the network's next try

    // Sets out from the option's text. On a bad value returns false, leaves out untouched and
    // sets error to one line naming the key, e.g. "fill must be a number from 0 to 1, not '2'".
    static bool Parse(std::string_view text, AdNetworkSettings& out, std::string& error);
    // "init=1,latency=1.5,fill=0.8,length=5,fail=0,retry=30": the values in the option's own form.
    std::string Text() const;
};

}  // namespace platform
