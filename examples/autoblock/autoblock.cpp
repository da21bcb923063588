// An AutoBlock plugin that blocks the attacking addresses in an nftables set whose elements
// expire, never blocking the machine's own addresses, the loopback network or the pass list of
// "autoblock.conf" beside the plugin. nft is run with an argument list, never through a shell.

#include "passlist.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawnp, so nft and xdg-open receive this process's environment.
extern char **environ;

namespace {

// Holds the defaults that readSetup overrides with lines from the configuration file.
struct Setup
{
    autoblock::PassList passList;
    std::string nft = "nft";
    std::string family = "inet";
    std::string table = "quorvane";
    std::string set = "autoblock";
    unsigned long timeoutSeconds = 3600;
};

std::string pluginFolder()
{
    Dl_info info{};
    // dladdr on a function inside this library gives the path of the shared object that holds it.
    // On failure the result is ".".
    if (dladdr(reinterpret_cast<void *>(&pluginFolder), &info) == 0 || !info.dli_fname)
        return ".";
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    // Keeps everything before the last slash. Example: "/opt/q/autoblock.so" gives "/opt/q".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string configPath()
{
    return pluginFolder() + "/autoblock.conf";
}

bool isName(const std::string &word)
{
    // Accepts only a non-empty run of ASCII letters, digits, "_" and "-". Values from the file
    // must pass this before they become nft arguments.
    return !word.empty() &&
           word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
}

void addOwnAddresses(autoblock::PassList &passList)
{
    ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return;
    for (ifaddrs *entry = interfaces; entry; entry = entry->ifa_next) {
        // Only IPv4 interface addresses are added to the pass list.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            passList.add(text);
    }
    freeifaddrs(interfaces);
}

Setup readSetup()
{
    Setup setup;
    // Loopback and the machine's own addresses go in before the file is read, so no file line can
    // remove them. A missing file leaves only these and the defaults.
    setup.passList.add("127.0.0.0/8");
    addOwnAddresses(setup.passList);
    std::ifstream config(configPath());
    std::string line;
    while (std::getline(config, line)) {
        std::istringstream words(line);
        std::string key;
        std::string value;
        // Lines with fewer than two words are skipped. The extraction succeeded, so key is never
        // empty and front() is safe.
        if (!(words >> key >> value) || key.front() == '#')
            continue;
        if (key == "pass")
            setup.passList.add(value);
        else if (key == "timeout" && value.find_first_not_of("0123456789") == std::string::npos)
            setup.timeoutSeconds = std::stoul(value);
        else if (key == "nft" && value.front() == '/')
            setup.nft = value;
        else if (key == "family" && isName(value))
            setup.family = value;
        else if (key == "table" && isName(value))
            setup.table = value;
        else if (key == "set" && isName(value))
            setup.set = value;
    }
    return setup;
}

// The address of an entry ("10.1.1.1:1025 TCP", "10.2.2.2 IP", "10.4.4.2 ICMP 8 0").
std::string addressOf(const std::string &entry)
{
    std::string address = entry.substr(0, entry.find(' '));
    return address.substr(0, address.find(':'));
}

int run(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // Retries the wait when a signal interrupts it, so the child's status is not lost.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Returns -1 when the spawn fails or the child does not exit normally; otherwise returns nft's
    // exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeLog(const std::string &folder, const std::string &line)
{
    // folder is joined directly to the file name, so it needs its trailing separator. An empty
    // folder writes to the current directory.
    std::ofstream log(folder + "autoblock.log", std::ios::app);
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    log << stamp << ' ' << line << '\n';
}

// Written only by loadsetup, and only when no configuration file exists yet.
const char *DefaultConfig = "# AutoBlock example plugin: one setting a line.\n"
                            "# pass NETWORK      never block it (an address or address/prefix)\n"
                            "# timeout SECONDS   how long a block lasts (default 3600)\n"
                            "# nft PATH          the nft program (default: nft on PATH)\n"
                            "# family, table, set  the nftables set (default inet quorvane "
                            "autoblock)\n"
                            "pass 192.168.0.0/16\n";

} // namespace

extern "C" __attribute__((visibility("default"))) void
blockips(const char *folder, const char *const *entries, int count)
{
    if (!entries || count <= 0)
        return;
    // Read again on every call, so edits to the file apply to the next batch.
    const Setup setup = readSetup();
    std::set<std::string> seen;
    std::vector<std::string> addresses;
    for (int index = 0; index < count; ++index) {
        if (!entries[index])
            continue;
        const std::string address = addressOf(entries[index]);
        std::uint32_t number = 0;
        // An entry is skipped when its address does not parse, is on the pass list, or was already
        // seen. Only addresses that pass the first two tests are recorded in seen.
        if (!autoblock::parseAddress(address, number) || setup.passList.contains(number) ||
            !seen.insert(address).second)
            continue;
        addresses.push_back(address);
    }
    const std::string logFolder = folder ? folder : "";
    if (addresses.empty()) {
        writeLog(logFolder, "nothing to block");
        return;
    }
    // With addresses A and B and the default setup this builds: nft add element inet quorvane
    // autoblock { A timeout 3600s , B timeout 3600s }. One nft run then covers the whole batch.
    std::vector<std::string> arguments{setup.nft,   "add",     "element", setup.family,
                                       setup.table, setup.set, "{"};
    const std::string timeout = std::to_string(setup.timeoutSeconds) + "s";
    std::string blocked;
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        if (index > 0)
            arguments.push_back(",");
        arguments.insert(arguments.end(), {addresses[index], "timeout", timeout});
        blocked += ' ' + addresses[index];
    }
    arguments.push_back("}");
    const int status = run(arguments);
    writeLog(logFolder,
             (status == 0 ? "blocked" : "nft failed (" + std::to_string(status) + "):") + blocked);
}

extern "C" __attribute__((visibility("default"))) void loadsetup(void)
{
    const std::string path = configPath();
    struct stat existing
    {
    };
    // A default file is created only when stat fails, so an existing configuration is never
    // overwritten.
    if (stat(path.c_str(), &existing) != 0) {
        std::ofstream config(path);
        config << DefaultConfig;
    }
    // The call waits until xdg-open exits.
    run({"xdg-open", path});
}
