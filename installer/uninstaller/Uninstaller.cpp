/*
 * Takes the product name from the uninstaller's command line and drives a TProductRemover with it.
 * It shows a dialog for a missing product, a confirmation question, any removal error and any
 * files delayed to the next start, and maps each outcome to one of the uninstaller's exit codes.
 */
#include "installer/uninstaller/Uninstaller.h"

#include "installer/uninstaller/ProductRemover.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace {

std::string WithoutBlanksAndQuotes(const std::string& Text)
{
    // Strips blanks, tabs and quotes from both ends; text made only of these yields an empty name.
    const size_t first = Text.find_first_not_of(" \t\"");
    if (first == std::string::npos)
        return "";
    const size_t last = Text.find_last_not_of(" \t\"");
    return Text.substr(first, last - first + 1);
}

} // namespace

std::string ProductOfCommandLine(const std::string& CommandLine, const std::string& ProgramName)
{
    if (ProgramName.empty())
        return "";
    const size_t at = UpperCase(CommandLine).rfind(UpperCase(ProgramName));
    if (at == std::string::npos)
        return "";
    return WithoutBlanksAndQuotes(CommandLine.substr(at + ProgramName.size()));
}

int32_t RunUninstaller(const std::string& CommandLine, const std::string& ProgramName)
{
    const std::string product = ProductOfCommandLine(CommandLine, ProgramName);
    TProductRemover remover(product);
    // An empty or unknown name, or one with a backslash, fails before the question is asked.
    if (!remover.Installed()) {
        MessageDlg(Format("There is no installed product named \"%s\" to remove.", {product}), mtError,
                   MsgDlgButton(mbOK), 0);
        return kUninstallFailed;
    }
    // Any answer but Yes leaves everything in place.
    if (MessageDlg(Format("Are you sure you want to completely remove %s and all of its components?", {product}),
                   mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes)
        return kUninstallRefused;
    try {
        remover.Remove();
    } catch (const Exception& E) {
        MessageDlg(E.Message(), mtError, MsgDlgButton(mbOK), 0);
        return kUninstallFailed;
    }
    if (!remover.Delayed().empty())
        MessageDlg(Format("Some files of %s are in use and will be removed when Windows restarts.", {product}),
                   mtInformation, MsgDlgButton(mbOK), 0);
    return kUninstallDone;
}
