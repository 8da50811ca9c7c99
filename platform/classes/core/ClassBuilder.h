// Declares a class's published properties and handler methods, inherited ones
// first. A class writes, in its .cpp:
//
//   const TMetaClass& TTrackBox::StaticClass()
//   {
//       static const TMetaClass Class = TClassBuilder<TTrackBox>("TTrackBox", &TComponent::StaticClass())
//           .Integer("Columns", &TTrackBox::Columns, &TTrackBox::SetColumns).Default(1)
//           .Enum("Style", TrackStyleType(), &TTrackBox::Style, &TTrackBox::SetStyle).Default(tsPlain)
//           .String("Caption", &TTrackBox::Caption, &TTrackBox::SetCaption)
//           .Float("About", &TTrackBox::About, &TTrackBox::SetAbout).Stored(false)
//           .Object("Items", &TTrackBox::Items)
//           .Component("Header", &TTrackBox::Header, &TTrackBox::SetHeader)
//           .Event("OnChange", &TTrackBox::OnChange)
//           .Handler("HeaderSized", &TTrackBox::HeaderSized)
//           .Build();
//       return Class;
//   }
//
// Getters and setters are anything std::invoke can call with the object
// (member functions, lambdas); the value type comes from the getter. A
// setter of nullptr makes the property read-only: published for code that
// walks the table, never written to or read from form files. A class
// constructible from (TComponent* Owner) or (TCollection* Collection) can be
// created through its TMetaClass.
#pragma once

#include "platform/classes/core/Collection.h"
#include "platform/classes/core/Component.h"
#include "platform/classes/core/MetaClass.h"

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace detail {

// Turns a property value into the int64 form the property table stores. An enum becomes its
// underlying value, and a char is read as unsigned, so byte 0xE9 gives 233 rather than -23.
// Anything else is converted plainly.
template <class V>
int64_t ToOrd(V Value)
{
    if constexpr (std::is_enum_v<V>)
        return static_cast<int64_t>(static_cast<std::underlying_type_t<V>>(Value));
    else if constexpr (std::is_same_v<V, char>)
        return static_cast<unsigned char>(Value);
    else
        return static_cast<int64_t>(Value);
}

// Reverses ToOrd. For bool, any nonzero value reads as true, so 2 becomes true. Other types are
// simply cast to V.
template <class V>
V FromOrd(int64_t Value)
{
    if constexpr (std::is_enum_v<V>)
        return static_cast<V>(static_cast<std::underlying_type_t<V>>(Value));
    else if constexpr (std::is_same_v<V, bool>)
        return Value != 0;
    else
        return static_cast<V>(Value);
}

// A plain function that yields the value class's metaclass, so a property stores something to call
// later rather than the metaclass itself.
template <class P>
const TMetaClass* StaticClassOf()
{
    return &P::StaticClass();
}

template <class Sig>
struct MethodOf;
// Maps a non-const member function pointer R (T::*)(Args...) to std::function<R(Args...)>, the
// type Handler hands out. A const member function matches no specialisation.
template <class T, class R, class... Args>
struct MethodOf<R (T::*)(Args...)> {
    using Function = std::function<R(Args...)>;
};

} // namespace detail

template <class T>
class TClassBuilder {
public:
    // Each chained call appends one property or handler to class_, in call order.
    TClassBuilder(std::string Name, const TMetaClass* Parent) : class_(std::move(Name), Parent) {}

    template <class G, class S>
    TClassBuilder& Integer(std::string Name, G Get, S Set)
    {
        using V = ValueOf<G>;
        // bool and char have their own kinds (Boolean and Char), so they are refused here.
        static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char>);
        auto& Info = Ordinal(std::move(Name), tkInteger, Get, Set);
        // The range comes from the getter's type. A uint8_t property gets 0..255, and an int32_t
        // one gets -2147483648..2147483647.
        Info.MinValue = std::numeric_limits<V>::min();
        Info.MaxValue = static_cast<int64_t>(std::numeric_limits<V>::max());
        return *this;
    }

    template <class G, class S>
    TClassBuilder& Char(std::string Name, G Get, S Set)
    {
        static_assert(std::is_same_v<ValueOf<G>, char>);
        auto& Info = Ordinal(std::move(Name), tkChar, Get, Set);
        // 255 matches ToOrd, which reads a char as unsigned.
        Info.MaxValue = 255;
        return *this;
    }

    template <class G, class S>
    TClassBuilder& Boolean(std::string Name, G Get, S Set)
    {
        static_assert(std::is_same_v<ValueOf<G>, bool>);
        // A boolean is an enumeration property over BooleanType(). ToOrd and FromOrd carry false
        // and true as 0 and 1.
        return Enum(std::move(Name), BooleanType(), Get, Set);
    }

    template <class G, class S>
    TClassBuilder& Enum(std::string Name, const TEnumType& Type, G Get, S Set)
    {
        auto& Info = Ordinal(std::move(Name), tkEnumeration, Get, Set);
        Info.EnumType = &Type;
        // The ordinal range is 0..Count()-1. Only the address of Type is kept, so Type must
        // outlive the metaclass.
        Info.MaxValue = Type.Count() - 1;
        return *this;
    }

    // The value is a bit mask: bit n stands for element n of ElementType.
    template <class G, class S>
    TClassBuilder& Set(std::string Name, const TEnumType& ElementType, G Get, S Set)
    {
        // The mask needs an unsigned getter type. With 5 elements, MaxValue is (1 << 5) - 1 = 31,
        // with every bit set.
        static_assert(std::is_unsigned_v<ValueOf<G>>);
        auto& Info = Ordinal(std::move(Name), tkSet, Get, Set);
        Info.EnumType = &ElementType;
        Info.MaxValue = (int64_t{1} << ElementType.Count()) - 1;
        return *this;
    }

    template <class G, class S>
    TClassBuilder& Float(std::string Name, G Get, S Set)
    {
        using V = ValueOf<G>;
        static_assert(std::is_floating_point_v<V>);
        auto& Info = Add(std::move(Name), tkFloat);
        // Any type that is neither float nor double is taken as extended, which covers long
        // double.
        Info.FloatType = std::is_same_v<V, float> ? ftSingle : std::is_same_v<V, double> ? ftDouble : ftExtended;
        // Values travel as long double, the widest of the three, and the setter casts them back to
        // V.
        Info.GetFloat = [Get](const TPersistent& P) { return static_cast<long double>(std::invoke(Get, Self(P))); };
        // A nullptr setter leaves SetFloat empty, and that is what makes the property read-only.
        // The other kinds use the same test.
        if constexpr (!std::is_null_pointer_v<S>)
            Info.SetFloat = [Set](TPersistent& P, long double Value) {
                std::invoke(Set, Self(P), static_cast<V>(Value));
            };
        return *this;
    }

    template <class G, class S>
    TClassBuilder& String(std::string Name, G Get, S Set)
    {
        static_assert(std::is_same_v<ValueOf<G>, std::string>);
        auto& Info = Add(std::move(Name), tkString);
        // Building a std::string here also accepts a getter that returns a const reference, since
        // ValueOf strips the reference.
        Info.GetStr = [Get](const TPersistent& P) { return std::string(std::invoke(Get, Self(P))); };
        if constexpr (!std::is_null_pointer_v<S>)
            Info.SetStr = [Set](TPersistent& P, const std::string& Value) { std::invoke(Set, Self(P), Value); };
        return *this;
    }

    // An object the instance owns: form files read and write its own
    // properties (Font.Name = ...), its items (a collection) or its extra data
    // (TStrings).
    template <class G>
    TClassBuilder& Object(std::string Name, G Get)
    {
        using V = ValueOf<G>;
        // Only a pointer to a TPersistent descendant is allowed. No SetObject is made in this
        // form, so the instance keeps the object it owns.
        static_assert(std::is_pointer_v<V> && std::is_base_of_v<TPersistent, std::remove_pointer_t<V>>);
        auto& Info = Add(std::move(Name), tkClass);
        using P = std::remove_cv_t<std::remove_pointer_t<V>>;
        // ValueClassOf is filled only when the pointee declares StaticClass.
        if constexpr (requires { P::StaticClass(); })
            Info.ValueClassOf = &detail::StaticClassOf<P>;
        Info.GetObject = [Get](const TPersistent& P) -> TPersistent* { return std::invoke(Get, Self(P)); };
        return *this;
    }

    template <class G, class S>
    TClassBuilder& Object(std::string Name, G Get, S Set)
    {
        using V = ValueOf<G>;
        Object(std::move(Name), Get);
        // This adds the setter to the property just built. A value of the wrong class reaches Set
        // as nullptr through the dynamic_cast.
        class_.LastProperty().SetObject = [Set](TPersistent& P, TPersistent* Value) {
            std::invoke(Set, Self(P), dynamic_cast<V>(Value));
        };
        return *this;
    }

    // A reference to a component owned elsewhere.
    template <class G, class S>
    TClassBuilder& Component(std::string Name, G Get, S Set)
    {
        using V = ValueOf<G>;
        using C = std::remove_pointer_t<V>;
        static_assert(std::is_pointer_v<V> && std::is_base_of_v<TComponent, C>);
        auto& Info = Add(std::move(Name), tkComponent);
        Info.ValueClassOf = &detail::StaticClassOf<C>;
        Info.GetComponent = [Get](const TPersistent& P) -> TComponent* { return std::invoke(Get, Self(P)); };
        if constexpr (!std::is_null_pointer_v<S>)
            Info.SetComponent = [Set](TPersistent& P, TComponent* Value) {
                // Unlike SetObject, a component of the wrong class is refused: false is returned
                // and Set is not called. A null Value is passed on and clears the reference.
                V Typed = dynamic_cast<V>(Value);
                if (Value && !Typed)
                    return false;
                std::invoke(Set, Self(P), Typed);
                return true;
            };
        return *this;
    }

    template <class Sig>
    TClassBuilder& Event(std::string Name, std::function<Sig> T::*Member)
    {
        static_assert(std::is_base_of_v<TComponent, T>, "events belong to components");
        using F = std::function<Sig>;
        auto& Info = Add(std::move(Name), tkMethod);
        // Assigned means the std::function is not empty.
        Info.IsMethodAssigned = [Member](const TPersistent& P) { return static_cast<bool>(Self(P).*Member); };
        Info.SetMethod = [Member](TPersistent& P, const std::any& Handler) {
            if (!Handler.has_value()) {
                Self(P).*Member = nullptr;
                return true;
            }
            // The handler must be stored as exactly std::function<Sig>, because any_cast does not
            // convert. A bare lambda, or a function of another signature, gives false.
            const F* Typed = std::any_cast<F>(&Handler);
            if (!Typed)
                return false;
            Self(P).*Member = *Typed;
            return true;
        };
        return *this;
    }

    // A method that form files may name as the handler of an event.
    template <class M>
    TClassBuilder& Handler(std::string Name, M Method)
    {
        using F = typename detail::MethodOf<M>::Function;
        // Each call binds Method to the instance in P and wraps it in std::function<R(Args...)>.
        // That is the type an Event of the same signature stores, so its SetMethod accepts the
        // result.
        class_.AddHandler({std::move(Name), [Method](TPersistent& P) -> std::any {
                               T* Instance = &Self(P);
                               // The lambda captures the raw instance pointer, so the handler must
                               // not be called after that object is gone.
                               return F([Instance, Method](auto&&... Args) {
                                   return (Instance->*Method)(std::forward<decltype(Args)>(Args)...);
                               });
                           }});
        return *this;
    }

    // The default of the last ordinal property: equal values are not written.
    template <class V>
    TClassBuilder& Default(V Value)
    {
        // The default is kept in ordinal form, so Default(tsPlain) compares directly with the
        // result of GetOrd.
        class_.LastProperty().Default = detail::ToOrd(Value);
        return *this;
    }

    // Names for values of the last (integer) property, as a pair of
    // conversions like ColorToIdent and IdentToColor.
    template <class V>
    TClassBuilder& Idents(bool (*ToIdent)(V, std::string&), bool (*ToInt)(const std::string&, V&))
    {
        TPropInfo& Info = class_.LastProperty();
        // The conversions see values as int64. ToIdent gets them cast to V, and a value found by
        // ToInt is widened back.
        Info.IntToIdent = [ToIdent](int64_t Value, std::string& Ident) { return ToIdent(static_cast<V>(Value), Ident); };
        Info.IdentToInt = [ToInt](const std::string& Ident, int64_t& Value) {
            V Typed{};
            // When ToInt fails, Value is left as the caller passed it.
            if (!ToInt(Ident, Typed))
                return false;
            Value = Typed;
            return true;
        };
        return *this;
    }

    TClassBuilder& Stored(bool Value)
    {
        class_.LastProperty().IsStored = [Value](const TPersistent&) { return Value; };
        return *this;
    }

    // Whether the last property is written, asked of the instance.
    template <class F>
    requires std::invocable<F, const T&> TClassBuilder& Stored(F Rule)
    {
        // Rule gets the object as const T&. A const member function such as a stored-check method
        // works through std::invoke.
        class_.LastProperty().IsStored = [Rule](const TPersistent& P) { return std::invoke(Rule, Self(P)); };
        return *this;
    }

    TMetaClass Build()
    {
        // Only two cases get a constructor: a TComponent descendant constructible from
        // TComponent*, or a TCollectionItem descendant constructible from TCollection*. Any other
        // class is described but cannot be created through its metaclass.
        if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
            class_.SetConstructor([](TPersistent* Owner) -> TPersistent* { return new T(OwnerAs<TComponent>(Owner)); });
        else if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>)
            class_.SetConstructor([](TPersistent* Owner) -> TPersistent* { return new T(OwnerAs<TCollection>(Owner)); });
        // class_ is moved out, so Build must be the last call on the builder.
        return std::move(class_);
    }

private:
    template <class G>
    using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;

    // The static_cast does no check. Every getter and setter made here assumes P is a T.
    static const T& Self(const TPersistent& P) { return static_cast<const T&>(P); }
    static T& Self(TPersistent& P) { return static_cast<T&>(P); }

    template <class O>
    static O* OwnerAs(TPersistent* Owner)
    {
        O* Typed = dynamic_cast<O*>(Owner);
        // A null owner is allowed and passed on. Only an owner of the wrong class throws, and the
        // message names that class.
        if (Owner && !Typed)
            throw EInvalidOperation("A " + Owner->ClassName() + " cannot own a new instance");
        return Typed;
    }

    TPropInfo& Add(std::string Name, TTypeKind Kind)
    {
        auto Info = std::make_unique<TPropInfo>();
        Info->Name = std::move(Name);
        Info->Kind = Kind;
        class_.AddProperty(std::move(Info));
        // Info was moved into the metaclass, so the reference comes back through LastProperty.
        return class_.LastProperty();
    }

    template <class G, class S>
    TPropInfo& Ordinal(std::string Name, TTypeKind Kind, G Get, S Set)
    {
        using V = ValueOf<G>;
        auto& Info = Add(std::move(Name), Kind);
        // Every ordinal kind shares this getter and setter pair, which convert through ToOrd and
        // FromOrd of the getter's type.
        Info.GetOrd = [Get](const TPersistent& P) { return detail::ToOrd<V>(std::invoke(Get, Self(P))); };
        if constexpr (!std::is_null_pointer_v<S>)
            Info.SetOrd = [Set](TPersistent& P, int64_t Value) { std::invoke(Set, Self(P), detail::FromOrd<V>(Value)); };
        return Info;
    }

    TMetaClass class_;
};
