/*
 * Maps each preprocessor to the name of its enable switch in the configuration model.
 */
#include "console/snortconf/preprocessors.h"

namespace qv {

QString preprocessorswitchname(TPreprocessor preprocessor)
{
    switch (preprocessor) {
    case TPreprocessor::frag2:
        return QStringLiteral("predefragcheck");
    case TPreprocessor::stream4:
        return QStringLiteral("prestream4check");
    case TPreprocessor::stream4_reassemble:
        return QStringLiteral("prestream4recheck");
    case TPreprocessor::http_decode:
        return QStringLiteral("prehttpcheck");
    case TPreprocessor::rpc_decode:
        return QStringLiteral("prerpccheck");
    case TPreprocessor::bo:
        return QStringLiteral("prebodetectcheck");
    case TPreprocessor::telnet_decode:
        return QStringLiteral("pretelnetcheck");
    case TPreprocessor::portscan:
        return QStringLiteral("preportscancheck");
    case TPreprocessor::arpspoof:
        return QStringLiteral("prearpcheck");
    case TPreprocessor::asn1_decode:
        return QStringLiteral("preasncheck");
    case TPreprocessor::fnord:
        return QStringLiteral("prefnordcheck");
    case TPreprocessor::conversation:
        return QStringLiteral("preconversationcheck");
    // portscan2 leaves the switch and falls through to the final return, which also answers for
    // any value outside the listed enumerators, so a name is always returned.
    case TPreprocessor::portscan2:
        break;
    }
    return QStringLiteral("preportscan2check");
}

} // namespace qv
