#pragma once

class QWidget;

namespace qv {

class PreprocessorBindings;

// The tab "Stream4 and Frag2": stream4 with its reassembly directive, and frag2.
QWidget *buildStream4Frag2Tab(PreprocessorBindings &bindings);

} // namespace qv
