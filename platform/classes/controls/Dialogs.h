// The open and save dialogs: modal forms of our own over the machine's
// drives, shown through the one modal loop (so a scripted user answers them
// in tests). A file name field over the files of the current folder that
// match the chosen filter, the folder's subfolders, the filter and drive
// combo boxes, OK and Cancel. A name with wildcards filters the list, a
// folder's name opens it, a file's name ends the dialog.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/rtl/StringList.h"

#include <memory>

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate
};
using TOpenOptions = uint32_t; // bit n = TOpenOption n
constexpr TOpenOptions OpenOptionBit(TOpenOption Option)
{
    return TOpenOptions(1u << Option);
}
const TEnumType& OpenOptionType();

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Appended to a chosen name without an extension ("txt"; a leading "."
    // or "*." is left out).
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& Value) { defaultExt_ = Value; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value) { fileName_ = Value; }
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*"; patterns of an entry
    // are separated by ";".
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& Value) { filter_ = Value; }
    // The chosen filter, from 1.
    int32_t FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int32_t Value) { filterIndex_ = Value; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& Value) { initialDir_ = Value; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions Value) { options_ = Value; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }
    // The chosen files (one).
    TStrings* Files() const { return files_.get(); }

    // Shows the dialog; true when a file was chosen (FileName, Files and
    // FilterIndex then hold the choice).
    virtual bool Execute();

    bool HasOption(TOpenOption Option) const { return options_ & OpenOptionBit(Option); }
    // The title shown when Title is empty.
    virtual std::string DefaultTitle() const { return "Open"; }
    // Whether the chosen path may end the dialog; asks or warns the user
    // when not (a missing file with ofFileMustExist).
    virtual bool Acceptable(const std::string& Path) const;

private:
    std::string defaultExt_;
    std::string fileName_;
    std::string filter_;
    int32_t filterIndex_ = 1;
    std::string initialDir_;
    TOpenOptions options_ = 0;
    std::string title_;
    std::unique_ptr<TStringList> files_;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string DefaultTitle() const override { return "Save As"; }
    // ofOverwritePrompt asks before an existing file is chosen.
    bool Acceptable(const std::string& Path) const override;
};
