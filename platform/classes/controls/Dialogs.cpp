/*
 * Builds the open and save dialogs' form in code and runs it modally. TOpenDialog::Execute creates
 * a TFileDialogForm over the dialog's properties, shows it, and on mrOk copies the form's Chosen
 * path and ChosenFilter back into FileName, FilterIndex and Files. The form parses Filter into
 * name and pattern entries once, keeps the shown folder and the active patterns, and refills both
 * list boxes whenever either changes. Accept decides what the typed name means; a file name passes
 * the virtual Acceptable before the form closes, and TSaveDialog overrides that check to ask
 * before replacing a file.
 */
#include "platform/classes/controls/Dialogs.h"

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"

#include <set>

namespace {

// Registers both dialog classes during static initialisation; the bool exists only so the call
// runs.
const bool Registered = (RegisterClasses({&TOpenDialog::StaticClass(), &TSaveDialog::StaticClass()}), true);

// One filter entry: the name shown in the type combo and its patterns, which ParseFilter never
// leaves empty.
struct TFilterEntry {
    std::string Name;
    std::vector<std::string> Patterns;
};

// "Name|pattern;pattern|Name|pattern": a name without its patterns counts
// as taking every file.
std::vector<TFilterEntry> ParseFilter(const std::string& Filter)
{
    // Every "|" splits, and empty parts are kept: "A|*.a|B" gives "A", "*.a", "B". An empty Filter
    // gives no parts.
    std::vector<std::string> Parts;
    size_t Start = 0;
    // Start may equal the size after a trailing "|", which then yields one last empty part.
    while (Start <= Filter.size() && !Filter.empty()) {
        const size_t Bar = Filter.find('|', Start);
        Parts.push_back(Filter.substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start));
        if (Bar == std::string::npos)
            break;
        Start = Bar + 1;
    }
    std::vector<TFilterEntry> Entries;
    // Parts pair up as name, then patterns; an unpaired last name gets "*.*", so "A|*.a|B" gives A
    // with "*.a" and B with "*.*".
    for (size_t I = 0; I < Parts.size(); I += 2) {
        TFilterEntry Entry{Parts[I], {}};
        const std::string Patterns = I + 1 < Parts.size() ? Parts[I + 1] : "*.*";
        size_t From = 0;
        while (From <= Patterns.size()) {
            const size_t Semicolon = Patterns.find(';', From);
            // Each pattern is trimmed and blanks are dropped: " *.a ; ;*.b" gives "*.a" and "*.b".
            const std::string Pattern = Trim(
                Patterns.substr(From, Semicolon == std::string::npos ? std::string::npos : Semicolon - From));
            if (!Pattern.empty())
                Entry.Patterns.push_back(Pattern);
            if (Semicolon == std::string::npos)
                break;
            From = Semicolon + 1;
        }
        // A pattern part holding only blanks or ";" still lists every file.
        if (Entry.Patterns.empty())
            Entry.Patterns.push_back("*.*");
        Entries.push_back(Entry);
    }
    // An empty Filter still yields one unnamed entry, so filters_ is never empty and indexing it
    // by ChosenFilter - 1 stays in range.
    if (Entries.empty())
        Entries.push_back({"", {"*.*"}});
    return Entries;
}

// Joins with ";" and no spaces, the form shown in the name field: {"*.a", "*.b"} gives "*.a;*.b".
std::string JoinPatterns(const std::vector<std::string>& Patterns)
{
    std::string Text;
    for (const std::string& P : Patterns)
        Text += (Text.empty() ? "" : ";") + P;
    return Text;
}

bool HasWildcard(const std::string& Name)
{
    return Name.find_first_of("*?") != std::string::npos;
}

// The extension to append: "txt" of "txt", ".txt" or "*.txt".
std::string CleanExtension(const std::string& DefaultExt)
{
    // Skips any leading run of '*' and '.', so "**..txt" also gives "txt"; a value made only of
    // those characters gives "".
    const size_t Start = DefaultExt.find_first_not_of("*.");
    return Start == std::string::npos ? "" : DefaultExt.substr(Start);
}

// The dialog's form: built in code, filled from the machine's folders.
class TFileDialogForm : public TForm {
public:
    TFileDialogForm(const TOpenDialog& Dialog);

    // Set by Accept and by the filter combo; Execute reads both only after ShowModal returns mrOk.
    std::string Chosen;
    int32_t ChosenFilter = 1;

private:
    template <typename T>
    T* Place(const std::string& Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
    {
        // The form owns the new control; the second overload names, positions and parents a
        // control already created.
        return Place(new T(this), Name, Left, Top, Width, Height);
    }
    template <typename T>
    T* Place(T* Control, const std::string& Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
    {
        Control->SetName(Name);
        Control->SetBounds(Left, Top, Width, Height);
        Control->SetParent(this);
        return Control;
    }
    void Label(const std::string& Caption, int32_t Left, int32_t Top);
    void ShowFolder(const std::string& Folder);
    void FillLists();
    void OpenFolderItem();
    void Accept();

    // The form lives only inside TOpenDialog::Execute, so the dialog outlives this reference.
    const TOpenDialog& dialog_;
    std::vector<TFilterEntry> filters_;
    // The patterns now listing files: first those of the chosen filter, then replaced by a typed
    // wildcard name without changing the combo.
    std::vector<std::string> patterns_;
    // ShowFolder always leaves a trailing backslash, so patterns and names are appended directly.
    std::string folder_;
    TEdit* nameEdit_;
    TListBox* fileList_;
    TLabel* folderLabel_;
    TListBox* folderList_;
    TComboBox* filterCombo_;
    TComboBox* driveCombo_;
};

TFileDialogForm::TFileDialogForm(const TOpenDialog& Dialog)
    : TForm(nullptr), dialog_(Dialog), filters_(ParseFilter(Dialog.Filter()))
{
    SetCaption(Dialog.Title().empty() ? Dialog.DefaultTitle() : Dialog.Title());
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(410);
    SetClientHeight(260);
    Label("File &name:", 8, 6);
    nameEdit_ = Place<TEdit>("FileNameEdit", 8, 22, 150, 21);
    fileList_ = Place<TListBox>("FileList", 8, 48, 150, 140);
    fileList_->SetSorted(true);
    Label("&Folders:", 168, 6);
    // Sized before it is placed: a label sizing itself to its empty caption
    // would keep a width of a few pixels.
    folderLabel_ = new TLabel(this);
    folderLabel_->SetAutoSize(false);
    Place(folderLabel_, "FolderLabel", 168, 22, 150, 17);
    folderList_ = Place<TListBox>("FolderList", 168, 48, 150, 140);
    Label("List files of &type:", 8, 196);
    filterCombo_ = Place<TComboBox>("FilterCombo", 8, 212, 150, 21);
    filterCombo_->SetStyle(csDropDownList);
    Label("Dri&ves:", 168, 196);
    driveCombo_ = Place<TComboBox>("DriveCombo", 168, 212, 150, 21);
    driveCombo_->SetStyle(csDropDownList);
    auto* OK = Place<TButton>("OKButton", 328, 22, 75, 25);
    OK->SetCaption("OK");
    OK->SetDefault(true);
    OK->OnClick = [this](TObject*) { Accept(); };
    auto* Cancel = Place<TButton>("CancelButton", 328, 54, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    for (const TFilterEntry& Entry : filters_)
        filterCombo_->Items()->Add(Entry.Name);
    // FilterIndex is clamped into 1 to the entry count: 0 picks the first entry, 7 with three
    // entries picks the third.
    ChosenFilter = std::clamp(Dialog.FilterIndex(), 1, int32_t(filters_.size()));
    filterCombo_->SetItemIndex(ChosenFilter - 1);
    patterns_ = filters_[size_t(ChosenFilter) - 1].Patterns;
    // Zeroed so the drive loop sees an empty list if the call fills nothing; the result is a run
    // of NUL-terminated root strings ended by an empty one.
    char Drives[256] = {};
    GetLogicalDriveStringsA(sizeof(Drives), Drives);
    for (const char* Drive = Drives; *Drive; Drive += std::char_traits<char>::length(Drive) + 1)
        driveCombo_->Items()->Add(AnsiLowerCase(std::string(Drive, 2)));

    fileList_->OnClick = [this](TObject*) { nameEdit_->SetText(fileList_->Items()->Strings(fileList_->ItemIndex())); };
    fileList_->OnDblClick = [this](TObject*) { Accept(); };
    folderList_->OnDblClick = [this](TObject*) { OpenFolderItem(); };
    // ChosenFilter is 1-based while ItemIndex is 0-based; the name field then shows the new
    // patterns.
    filterCombo_->OnChange = [this](TObject*) {
        ChosenFilter = filterCombo_->ItemIndex() + 1;
        patterns_ = filters_[size_t(filterCombo_->ItemIndex())].Patterns;
        nameEdit_->SetText(JoinPatterns(patterns_));
        FillLists();
    };
    // Opens the drive's root: "c:" becomes "C:\".
    driveCombo_->OnChange = [this](TObject*) { ShowFolder(AnsiUpperCase(driveCombo_->Text()) + "\\"); };

    // Start folder: InitialDir, else the folder part of FileName, else the current directory; a
    // start that is not an existing folder falls back to the current directory.
    const std::string Start = !Dialog.InitialDir().empty() ? Dialog.InitialDir()
        : !ExtractFilePath(Dialog.FileName()).empty()      ? ExtractFilePath(Dialog.FileName())
                                                           : GetCurrentDir();
    ShowFolder(DirectoryExists(Start) ? Start : GetCurrentDir());
    const std::string Name = ExtractFileName(Dialog.FileName());
    nameEdit_->SetText(Name.empty() ? JoinPatterns(patterns_) : Name);
    SetActiveControl(nameEdit_);
}

void TFileDialogForm::Label(const std::string& Caption, int32_t Left, int32_t Top)
{
    auto* Text = new TLabel(this);
    Text->SetCaption(Caption);
    Text->SetBounds(Left, Top, 150, 17);
    Text->SetParent(this);
}

void TFileDialogForm::ShowFolder(const std::string& Folder)
{
    // Relative names resolve against the current directory; the trailing backslash keeps FillLists
    // and OpenFolderItem concatenation correct.
    folder_ = IncludeTrailingBackslash(ExpandFileNameFrom(Folder, GetCurrentDir()));
    folderLabel_->SetCaption(AnsiLowerCase(folder_));
    // A folder whose first two characters match no drive entry leaves the combo as it was.
    const int32_t Drive = driveCombo_->Items()->IndexOf(AnsiLowerCase(folder_.substr(0, 2)));
    if (Drive >= 0)
        driveCombo_->SetItemIndex(Drive);
    FillLists();
}

void TFileDialogForm::FillLists()
{
    // The set sorts the names and drops files matched by several patterns; names are lowercased.
    std::set<std::string> Files;
    for (const std::string& Pattern : patterns_) {
        TSearchRec Found;
        for (int32_t Result = FindFirst(folder_ + Pattern, faReadOnly | faArchive, Found); Result == 0;
             Result = FindNext(Found))
            if (!(Found.Attr & faDirectory))
                Files.insert(AnsiLowerCase(Found.Name));
        // Each pattern's search is closed before the next starts.
        FindClose(Found);
    }
    fileList_->Items()->Clear();
    for (const std::string& File : Files)
        fileList_->Items()->Add(File);
    folderList_->Items()->Clear();
    TSearchRec Found;
    // "." is skipped, ".." stays bare for the parent, other folders appear lowercased in brackets,
    // which OpenFolderItem strips again.
    for (int32_t Result = FindFirst(folder_ + "*.*", faDirectory, Found); Result == 0; Result = FindNext(Found))
        if ((Found.Attr & faDirectory) && Found.Name != ".")
            folderList_->Items()->Add(Found.Name == ".." ? Found.Name : "[" + AnsiLowerCase(Found.Name) + "]");
    FindClose(Found);
}

void TFileDialogForm::OpenFolderItem()
{
    const int32_t Index = folderList_->ItemIndex();
    if (Index < 0)
        return;
    const std::string Item = folderList_->Items()->Strings(Index);
    // "[sub]" gives "sub" by dropping its first and last character; ".." is appended to folder_ as
    // it stands.
    ShowFolder(Item == ".." ? folder_ + ".." : folder_ + Item.substr(1, Item.size() - 2));
}

void TFileDialogForm::Accept()
{
    // Order of checks: an empty name does nothing, then wildcards, then an existing folder, and
    // only then a file.
    const std::string Text = Trim(nameEdit_->Text());
    if (Text.empty())
        return;
    if (HasWildcard(Text)) {
        // The leading "|" turns the typed text into one unnamed entry's patterns, so "*.c;*.h"
        // lists both; the combo and ChosenFilter stay unchanged.
        patterns_ = ParseFilter("|" + Text)[0].Patterns;
        FillLists();
        return;
    }
    // Relative names resolve against the shown folder, not the process's current directory.
    std::string Path = ExpandFileNameFrom(Text, folder_);
    if (DirectoryExists(Path)) {
        ShowFolder(Path);
        // After a folder opens, the name field returns to the active patterns.
        nameEdit_->SetText(JoinPatterns(patterns_));
        return;
    }
    const std::string Extension = CleanExtension(dialog_.DefaultExt());
    // The default extension is added only when the name has none: "notes" with DefaultExt "*.txt"
    // becomes "notes.txt"; "notes.md" is kept.
    if (ExtractFileExt(Path).empty() && !Extension.empty())
        Path += "." + Extension;
    // The folder part must exist, or the user is warned and the form stays open.
    if (!DirectoryExists(ExtractFilePath(Path))) {
        const std::string Message = Path + "\nPath does not exist.\nPlease verify the correct path was given.";
        MessageBoxA(Handle(), Message.c_str(), Caption().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Acceptable is virtual: the open dialog warns about a missing file under ofFileMustExist, the
    // save dialog may ask before replacing; false keeps the form open.
    if (!dialog_.Acceptable(Path))
        return;
    Chosen = Path;
    // Unless ofNoChangeDir is set, the shown folder becomes the process's current directory.
    if (!dialog_.HasOption(ofNoChangeDir))
        SetCurrentDir(folder_);
    SetModalResult(mrOk);
}

} // namespace

const TEnumType& OpenOptionType()
{
    // Names in TOpenOption order, so name n matches bit n of TOpenOptions.
    static const TEnumType Type("TOpenOption",
                                {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                                 "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                                 "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn",
                                 "ofNoTestFileCreate"});
    return Type;
}

const TMetaClass& TOpenDialog::StaticClass()
{
    // The declared defaults, FilterIndex 1 and Options 0, equal the fields' initial values.
    static const TMetaClass Class = TClassBuilder<TOpenDialog>("TOpenDialog", &TComponent::StaticClass())
                                        .String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
                                        .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
                                        .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
                                        .Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex)
                                        .Default(1)
                                        .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
                                        .Set("Options", OpenOptionType(), &TOpenDialog::Options,
                                             &TOpenDialog::SetOptions)
                                        .Default(0u)
                                        .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
                                        .Build();
    return Class;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner), files_(std::make_unique<TStringList>())
{
}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Acceptable(const std::string& Path) const
{
    // No check at all unless ofFileMustExist is set.
    if (!HasOption(ofFileMustExist) || FileExists(Path))
        return true;
    const std::string Message = ExtractFileName(Path) +
        "\nFile not found.\nPlease verify the correct file name was given.";
    // The box has no owner window and uses the same title the form shows.
    MessageBoxA(0, Message.c_str(), (title_.empty() ? DefaultTitle() : title_).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool TOpenDialog::Execute()
{
    // The form lives on the stack and is destroyed on return whatever the result.
    TFileDialogForm Form(*this);
    if (Form.ShowModal() != mrOk)
        return false;
    fileName_ = Form.Chosen;
    filterIndex_ = Form.ChosenFilter;
    // After success Files holds exactly the one chosen path.
    files_->Clear();
    files_->Add(fileName_);
    return true;
}

const TMetaClass& TSaveDialog::StaticClass()
{
    // Adds no properties; those of TOpenDialog are inherited through the parent class.
    static const TMetaClass Class = TClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Build();
    return Class;
}

bool TSaveDialog::Acceptable(const std::string& Path) const
{
    // Asks only under ofOverwritePrompt for an existing file; only "Yes" accepts.
    if (!HasOption(ofOverwritePrompt) || !FileExists(Path))
        return true;
    const std::string Message = Path + " already exists.\nDo you want to replace it?";
    return MessageBoxA(0, Message.c_str(), (Title().empty() ? DefaultTitle() : Title()).c_str(),
                       MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
