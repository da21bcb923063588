#pragma once

class QWidget;

namespace qv {

class PreprocessorBindings;

// The tab "Portscan detection": portscan and portscan2.
QWidget *buildPortscanTab(PreprocessorBindings &bindings);

} // namespace qv
