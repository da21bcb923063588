/*
 * Keeps a list of IPv4 networks, each stored as a masked address with its mask, and answers
 * whether an address falls in any of them. add parses the address with parseAddress and an
 * optional prefix length; contains scans the list in order.
 */
#include "passlist.h"

#include <arpa/inet.h>

namespace autoblock {

bool parseAddress(const std::string &text, std::uint32_t &address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

bool PassList::add(const std::string &network)
{
    const std::size_t slash = network.find('/');
    std::uint32_t address = 0;
    if (!parseAddress(network.substr(0, slash), address))
        return false;
    int prefix = 32;
    if (slash != std::string::npos) {
        const std::string bits = network.substr(slash + 1);
        if (bits.empty() || bits.size() > 2 ||
            bits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        prefix = std::stoi(bits);
        if (prefix > 32)
            return false;
    }
    // A prefix of 24 gives 0xFFFFFF00. A prefix of 0 is handled apart because shifting a 32-bit
    // value by 32 is undefined.
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t(0) << (32 - prefix);
    m_networks.push_back({address & mask, mask});
    return true;
}

bool PassList::contains(std::uint32_t address) const
{
    for (const Network &network : m_networks)
        if ((address & network.mask) == network.address)
            return true;
    return false;
}

} // namespace autoblock
