/*
 * Checks the published-property tables built with TClassBuilder, the name-based accessors over
 * them, and the class registry. A test subclass redeclares an inherited property with a new
 * default and adds one that shares another's accessors, so the merged list order and per-class
 * defaults can be checked. Other tests read property kinds and ranges, get and set values by name,
 * walk object-valued properties, bind event properties to a form's handler methods, and create
 * registered classes by name with an owner. Names are looked up in mixed case throughout.
 */
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/PropertyAccess.h"

#include "tests/support/TestClasses.h"

#include <gtest/gtest.h>

namespace {

// Redeclares Width with default 120 and adds Extra, which reads and writes through the inherited
// Left accessors.
class TRepublished : public TTestWidget {
public:
    using TTestWidget::TTestWidget;
    static const TMetaClass& StaticClass()
    {
        // A function-local static, so the table is built once, on the first StaticClass call, and
        // shared after that.
        static const TMetaClass Class = TClassBuilder<TRepublished>("TRepublished", &TTestWidget::StaticClass())
                                            .Integer("Extra", &TRepublished::Left, &TRepublished::SetLeft)
                                            .Integer("Width", &TRepublished::Width, &TRepublished::SetWidth)
                                            .Default(120)
                                            .Build();
        return Class;
    }
    // Returning this class's table means code holding only a base reference reaches the redeclared
    // Width rather than the parent's.
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// Reduces a property list to its names in list order, so a whole ordering compares as one vector.
std::vector<std::string> Names(const std::vector<const TPropInfo*>& List)
{
    std::vector<std::string> Result;
    for (const TPropInfo* Info : List)
        Result.push_back(Info->Name);
    return Result;
}

} // namespace

TEST(PropertyTable, InheritedFirstInDeclarationOrderRedeclaredInPlace)
{
    TRepublished Widget(nullptr);
    const auto List = Names(GetPropList(Widget));
    // Only the first five entries and the last are pinned. Width keeps the parent's position
    // although it is redeclared, and the new Extra comes after every inherited entry.
    ASSERT_GE(List.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(List.begin(), List.begin() + 5),
              (std::vector<std::string>{"Name", "Tag", "Caption", "Left", "Width"}));
    EXPECT_EQ(List.back(), "Extra");
    EXPECT_EQ(GetPropInfo(Widget, "WIDTH")->Default, 120);
    EXPECT_EQ(TTestWidget::StaticClass().FindProperty("width")->Default, 75) << "the parent keeps its own";
    EXPECT_EQ(GetPropInfo(Widget, "Missing"), nullptr);
}

TEST(PropertyTable, KindsAndTypeInformation)
{
    const TMetaClass& Class = TTestWidget::StaticClass();
    struct Case {
        const char* Name;
        TTypeKind Kind;
        int64_t Min, Max;
    };
    // Min and Max are 64-bit, so an unsigned 32-bit range such as Serial's 0..4294967295 fits
    // beside signed ones such as Left's INT32_MIN..INT32_MAX.
    const Case Cases[] = {
        {"Left", tkInteger, INT32_MIN, INT32_MAX},
        {"Width", tkInteger, 0, 65535},
        {"Offset", tkInteger, -128, 127},
        {"Serial", tkInteger, 0, 4294967295},
        {"Letter", tkChar, 0, 255},
        {"Visible", tkEnumeration, 0, 1},
        {"Kind", tkEnumeration, 0, 2},
        {"Options", tkSet, 0, 7},
    };
    for (const Case& C : Cases) {
        const TPropInfo* Info = Class.FindProperty(C.Name);
        // ASSERT returns from the test at the first missing name, so the field checks below never
        // dereference null.
        ASSERT_NE(Info, nullptr) << C.Name;
        EXPECT_EQ(Info->Kind, C.Kind) << C.Name;
        EXPECT_EQ(Info->MinValue, C.Min) << C.Name;
        EXPECT_EQ(Info->MaxValue, C.Max) << C.Name;
    }
    EXPECT_EQ(Class.FindProperty("Scale")->FloatType, ftSingle);
    EXPECT_EQ(Class.FindProperty("Precise")->FloatType, ftExtended);
    EXPECT_EQ(Class.FindProperty("Font")->ValueClass(), &TTestFont::StaticClass());
    EXPECT_EQ(Class.FindProperty("Buddy")->ValueClass(), &TTestWidget::StaticClass());
    EXPECT_EQ(Class.FindProperty("OnClick")->Kind, tkMethod);
    EXPECT_EQ(Class.FindProperty("Visible")->EnumType, &BooleanType());
    // Stored is evaluated per instance: for a freshly made widget, Name reports false.
    EXPECT_FALSE(Class.FindProperty("Name")->Stored(TTestWidget(nullptr)));
}

TEST(PropertyTable, AccessByName)
{
    TTestWidget Widget(nullptr);
    // Property names and enumeration value names both match without regard to case, so "caption"
    // and "WKSUNKEN" resolve.
    SetStrProp(Widget, "caption", "Play");
    EXPECT_EQ(Widget.Caption(), "Play");
    EXPECT_EQ(GetStrProp(Widget, "Caption"), "Play");
    SetEnumProp(Widget, "Kind", "WKSUNKEN");
    EXPECT_EQ(Widget.Kind(), wkSunken);
    EXPECT_EQ(GetEnumProp(Widget, "Visible"), "True");
    // 65535 is Width's upper bound from the range table and is accepted; 65536, one past it,
    // throws below.
    SetOrdProp(Widget, "Width", 65535);
    EXPECT_EQ(Widget.Width(), 65535);
    EXPECT_EQ(GetOrdProp(Widget, "Letter"), 'A');
    EXPECT_EQ(GetObjectProp(Widget, "Font"), Widget.Font());

    EXPECT_THROW(SetOrdProp(Widget, "Width", 65536), EPropertyError);
    Widget.SetCaption("Twice");
    EXPECT_EQ(GetOrdProp(Widget, "ChangeCount"), 2);
    // ChangeCount has no setter: Writable reports false, and writing it by name throws rather than
    // being ignored.
    EXPECT_FALSE(GetPropInfo(Widget, "ChangeCount")->Writable());
    EXPECT_THROW(SetOrdProp(Widget, "ChangeCount", 0), EPropertyError);
    // Each failure by name raises EPropertyError: an unknown enumeration name, a string read of an
    // integer property, and an unknown property.
    EXPECT_THROW(SetEnumProp(Widget, "Kind", "wkMissing"), EPropertyError);
    EXPECT_THROW(GetStrProp(Widget, "Width"), EPropertyError);
    EXPECT_THROW(SetStrProp(Widget, "Nothing", "x"), EPropertyError);
}

TEST(PropertyTable, WalksStringPropertiesOfOwnedObjects)
{
    RegisterTestClasses();
    TTestWidget Widget(nullptr);
    Widget.Font()->SetName("Courier New");
    std::vector<std::string> Seen;
    // ForEachObjectProp passes each visited object property with its value. The inner loop reads
    // that object's own property list and keeps only the string properties.
    ForEachObjectProp(Widget, [&](const TPropInfo& Info, TPersistent& Value) {
        for (const TPropInfo* Inner : GetPropList(Value))
            if (Inner->Kind == tkString)
                Seen.push_back(Info.Name + "." + Inner->Name + "=" + Inner->GetStr(Value));
    });
    // Buddy is also an object property, yet only Font contributes a line here.
    EXPECT_EQ(Seen, (std::vector<std::string>{"Font.Name=Courier New"}));
}

TEST(PropertyTable, EventsBindToHandlerMethodsByName)
{
    TTestForm Form(nullptr);
    TTestWidget Button(&Form);
    const TPropInfo& OnClick = *GetPropInfo(Button, "OnClick");
    // FindHandler finds the form's published handler without regard to case, and Bind ties it to
    // this form. SetMethodProp stores the binding with its name, which EventMethodName later
    // returns in its declared spelling.
    const THandlerInfo* Handler = Form.ClassType().FindHandler("buttonclick");
    ASSERT_NE(Handler, nullptr);
    ASSERT_TRUE(SetMethodProp(Button, OnClick, Handler->Bind(Form), Handler->Name));
    Button.OnClick(&Button);
    EXPECT_EQ(Form.Clicks, (std::vector<TObject*>{&Button}));
    EXPECT_EQ(Button.EventMethodName("ONCLICK"), "ButtonClick");
    EXPECT_TRUE(OnClick.IsMethodAssigned(Button));

    const THandlerInfo* Mismatch = Form.ClassType().FindHandler("Other");
    // SetMethodProp reports a refused handler by returning false rather than by throwing.
    EXPECT_FALSE(SetMethodProp(Button, OnClick, Mismatch->Bind(Form), "Other"));
    EXPECT_EQ(Button.EventMethodName("OnClick"), "ButtonClick") << "a refused binding changes nothing";

    // An empty std::any with an empty name clears the event, so IsMethodAssigned becomes false.
    ASSERT_TRUE(SetMethodProp(Button, OnClick, std::any(), ""));
    EXPECT_FALSE(OnClick.IsMethodAssigned(Button));
    EXPECT_EQ(Form.ClassType().FindHandler("Missing"), nullptr);
}

TEST(ClassRegistry, FindsAndCreatesByNameWithoutRegardToCase)
{
    RegisterTestClasses();
    RegisterTestClasses(); // again: harmless
    EXPECT_EQ(GetClass("ttestwidget"), &TTestWidget::StaticClass());
    // For an unknown name, GetClass answers null while FindClass throws EClassNotFound with the
    // name in its message.
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    try {
        FindClass("TNoSuchClass");
        FAIL();
    } catch (const EClassNotFound& E) {
        EXPECT_STREQ(E.what(), "Class TNoSuchClass not found");
    }

    TTestForm Form(nullptr);
    // CreateInstance builds the registered class with the given component as owner. A class that
    // cannot be created, or a TTestFont passed as owner, raises EInvalidOperation instead.
    TPersistent* Made = FindClass("TTestPanel").CreateInstance(&Form);
    ASSERT_NE(dynamic_cast<TTestPanel*>(Made), nullptr);
    EXPECT_EQ(static_cast<TComponent*>(Made)->Owner(), &Form);
    EXPECT_EQ(Made->ClassName(), "TTestPanel");
    EXPECT_FALSE(TTestFont::StaticClass().CanCreate());
    EXPECT_THROW(TTestFont::StaticClass().CreateInstance(nullptr), EInvalidOperation);
    TTestFont NotAnOwner;
    EXPECT_THROW(TTestPanel::StaticClass().CreateInstance(&NotAnOwner), EInvalidOperation);

    // RegisterClass refuses a different TMetaClass that reuses a registered name.
    TMetaClass Impostor("TTestWidget", nullptr);
    EXPECT_THROW(RegisterClass(Impostor), EInvalidOperation);
    UnRegisterClass(Impostor);
    EXPECT_EQ(GetClass("TTestWidget"), &TTestWidget::StaticClass()) << "only the registered class unregisters";
}
