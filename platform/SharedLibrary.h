#pragma once
#include <string>

namespace platform {

// A shared library the program opens itself (dlopen) rather than links: opened local to itself,
// so what it pulls in stays out of the lookups of libraries loaded later, and never closed, since
// what it made may outlive any one caller.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& file);

    bool Loaded() const { return handle_ != nullptr; }
    // Why it could not be opened, as the dynamic loader says.
    const std::string& Error() const { return error_; }
    // The exported symbol, or null (also when not loaded).
    void* Symbol(const char* name) const;
    // Sets call to the exported function of that name; false when there is none.
    template <typename Call>
    bool Bind(const char* name, Call& call) const {
        call = reinterpret_cast<Call>(Symbol(name));
        return call != nullptr;
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
