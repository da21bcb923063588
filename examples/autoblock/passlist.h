#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace autoblock {

// IPv4 networks that are never blocked.
class PassList
{
public:
    // "10.0.0.0/8" or a bare address; false when the text is neither.
    bool add(const std::string &network);
    bool contains(std::uint32_t address) const;

private:
    struct Network
    {
        std::uint32_t address;
        std::uint32_t mask;
    };
    std::vector<Network> m_networks;
};

// A dotted quad as a number in host order; false when the text is not one.
bool parseAddress(const std::string &text, std::uint32_t &address);

} // namespace autoblock
