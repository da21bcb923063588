#pragma once

class QWidget;

namespace qv {

class PreprocessorBindings;

// The tab "Protocol preprocessors": rpc_decode, bo, http_decode, telnet_decode, asn1_decode,
// fnord and conversation.
QWidget *buildProtocolPreprocessorsTab(PreprocessorBindings &bindings);

} // namespace qv
