#pragma once
#include <cstdint>
#include <string>

namespace Quillmark::GameServices {

// Stands in for a platform game service (sign-in, leaderboards): every call writes one log line
// and does nothing else. One instance per running scene, made on first use.
class xGameServices {
public:
    static xGameServices& Instance();

    bool userAuntificated = false;

    void Launch();
    void Login();
    void SignInCallback(bool success);
    void SendScores(int32_t Score, const std::string& GoogleLeaderboard, const std::string& AppleLeaderboard);
    void ShowLeaderboard();
};

}  // namespace Quillmark::GameServices
