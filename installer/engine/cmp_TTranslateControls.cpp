/*
 * Publishes GLID as a streamed integer property of the two translating controls. GLIDOf lets the
 * translator read it without knowing which of the two it has. Both classes are registered when the
 * program starts.
 */
#include "installer/engine/cmp_TTranslateControls.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

const TMetaClass& TTranslateLabel::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTranslateLabel>("TTranslateLabel", &TLabel::StaticClass())
                                        .Integer("GLID", &TTranslateLabel::GLID, &TTranslateLabel::SetGLID)
                                        .Default(0)
                                        .Build();
    return Class;
}

const TMetaClass& TTranslateBitBtn::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTranslateBitBtn>("TTranslateBitBtn", &TBitBtn::StaticClass())
                                        .Integer("GLID", &TTranslateBitBtn::GLID, &TTranslateBitBtn::SetGLID)
                                        .Default(0)
                                        .Build();
    return Class;
}

// Tries each class in turn. A component of neither class gives 0, which TranslateComponent treats
// as having no text number.
int32_t GLIDOf(const TComponent& Component)
{
    if (const auto* label = dynamic_cast<const TTranslateLabel*>(&Component))
        return label->GLID();
    if (const auto* button = dynamic_cast<const TTranslateBitBtn*>(&Component))
        return button->GLID();
    return 0;
}

namespace {

// The comma expression makes the registration run as this constant's initializer, during static
// initialization.
const bool Registered = (RegisterClasses({&TTranslateLabel::StaticClass(), &TTranslateBitBtn::StaticClass()}), true);

} // namespace
