/*
 * Tests reading form resources along a class chain: FORM resources registered for a module are
 * looked up by class name, and InitInheritedComponent reads the ancestor's form first and then the
 * derived class's "inherited" form over it, stopping below a given class. The fixture registers
 * both forms under one module handle before each test and unregisters them after.
 */
#include "platform/classes/core/FormResources.h"

#include "tests/support/TestClasses.h"

#include <gtest/gtest.h>

#include <span>

namespace {

// Used only as the key under which the test resources are registered.
constexpr HINSTANCE Module = 0x00770000u;

// A form class derived from another form class, each with a stored form.
class TDerivedForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    // Built once, naming TTestForm as parent, which gives the resource lookup its ancestor chain.
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TDerivedForm>("TDerivedForm", &TTestForm::StaticClass()).Build();
        return Class;
    }
    // Overridden so the object reports TDerivedForm rather than the inherited TTestForm class.
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

constexpr std::string_view BaseForm = "object Main: TTestForm\n"
                                      "  object Shared: TTestWidget\n"
                                      "    Caption = 'Base'\n"
                                      "  end\n"
                                      "end\n";
constexpr std::string_view DerivedForm = "inherited Main: TDerivedForm\n"
                                         "  Tag = 2\n"
                                         "  inherited Shared: TTestWidget\n"
                                         "    Left = 9\n"
                                         "  end\n"
                                         "end\n";

// Views the text as bytes without copying; the views refer to string literals, so the spans stay
// valid.
std::span<const uint8_t> Bytes(std::string_view Text)
{
    return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
}

class FormResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        RegisterResourceModule(Module,
                               {{"FORM", "TTestForm", Bytes(BaseForm)}, {"FORM", "TDerivedForm", Bytes(DerivedForm)}});
    }
    void TearDown() override { UnregisterResourceModule(Module); }
};

} // namespace

TEST_F(FormResources, ReadsTheAncestorsFormThenItsOwn)
{
    TDerivedForm Form(nullptr);
    // With TComponent as the stop class both forms are read: the base form creates Shared, and the
    // derived form only adds Left and Tag to it.
    ASSERT_TRUE(InitInheritedComponent(&Form, TComponent::StaticClass(), Module));
    auto* Shared = dynamic_cast<TTestWidget*>(Form.FindComponent("Shared"));
    ASSERT_NE(Shared, nullptr);
    EXPECT_EQ(Form.ComponentCount(), 1);
    EXPECT_EQ(Shared->Caption(), "Base");
    EXPECT_EQ(Shared->Left(), 9);
    EXPECT_EQ(Form.Tag(), 2);
}

TEST_F(FormResources, StopsAtTheRootAncestorAndReportsMissingForms)
{
    TDerivedForm Form(nullptr);
    // Stopping at TTestForm reads only the derived form, whose "inherited Shared" finds no
    // component to update.
    EXPECT_THROW(InitInheritedComponent(&Form, TTestForm::StaticClass(), Module), EReadError)
        << "the derived form names a component only the ancestor's form makes";
    // A module with no registered resources gives false, as does a form whose own class is the
    // stop class, leaving nothing to read.
    EXPECT_FALSE(InitInheritedComponent(&Form, TComponent::StaticClass(), 0x00780000u));
    TTestForm Plain(nullptr);
    EXPECT_FALSE(InitInheritedComponent(&Plain, TTestForm::StaticClass(), Module));
}
