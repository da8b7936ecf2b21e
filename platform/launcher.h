// Starting an outside program: by absolute path with an argument vector, no
// shell, not waited for.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zozere::platform {

class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Launcher = std::function<void(const std::string& program, const std::vector<std::string>& args)>;

// Starts `program` with `args` (argv[1..]) in a session of its own and returns
// once it runs; LaunchError when it cannot be started (not absolute, not
// executable, fork or exec failure).
void startDetached(const std::string& program, const std::vector<std::string>& args);
// Replaces the launcher (tests); an empty one restores the real one. Returns the previous one.
Launcher setLauncher(Launcher launcher);

}  // namespace zozere::platform
