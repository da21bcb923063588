/*
 * Returns the usage text that main prints for help and also appends to the error message for a
 * missing or unknown verb.
 */
#include "cli/helptext.h"

namespace qv::cli {

QString helptext()
{
    // The exit statuses listed here must match the constants in exitcodes.h, which the commands
    // return.
    return QStringLiteral(
        "usage: quorvane-cli VERB [ARGUMENTS]\n"
        "\n"
        "Verbs:\n"
        "  blocklist ALERTFILE        print the entries an AutoBlock run hands to the plugin\n"
        "                             for this alert log, one a line, in order\n"
        "  blocklist --all ALERTFILE  the same before the cleaning (every endpoint found)\n"
        "  blockips PLUGIN FOLDER     call the AutoBlock plugin's blockips with the entries\n"
        "                             read from standard input, one a line\n"
        "  loadsetup PLUGIN           let the AutoBlock plugin show its setup\n"
        "  help                       print this text\n"
        "\n"
        "Exit status: 0 success, 1 wrong arguments, 2 a file cannot be read,\n"
        "3 the plugin does not load or lacks the function.\n");
}

} // namespace qv::cli
