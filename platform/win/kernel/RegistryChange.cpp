/*
 * Applies RegistryChange records to a RegistryDocument and turns them into bytes and back.
 * ApplyRegistryChange finds the change's starting key and gives ERROR_KEY_DELETED when it is gone.
 * Otherwise it dispatches by kind to helpers that edit the key tree and report whether anything
 * changed. EncodeRegistryChange and DecodeRegistryChange write and read the same fields in the
 * same order. The decoder checks each count against the bytes left and against the depth the
 * registry allows.
 */
#include "platform/win/kernel/RegistryChange.h"

#include "platform/win/kernel/LastError.h"

namespace {

template <typename Key>
Key* Below(Key* key, TRegistryPath::const_iterator name, TRegistryPath::const_iterator end)
{
    // Turns null as soon as a name is missing, so a null result means the path is not there.
    for (; key && name != end; ++name)
        key = key->SubKey(*name);
    return key;
}

RegistryChangeResult Done(DWORD error, bool changed = false)
{
    return RegistryChangeResult{static_cast<LONG>(error), changed};
}

RegistryChangeResult CreateKeys(RegistryKey& base, const TRegistryPath& names)
{
    bool created = false;
    RegistryKey* made = &base;
    for (const std::string& name : names)
        made = &made->CreateSubKey(name, &created);
    return Done(ERROR_SUCCESS, created);
}

RegistryChangeResult DeleteKey(RegistryKey& base, const RegistryChange& change)
{
    if (change.names.empty())
        return Done(ERROR_INVALID_PARAMETER);
    // The parent is the path without its last name; an empty path was refused above, so end() - 1
    // is valid.
    RegistryKey* parent = Below(&base, change.names.begin(), change.names.end() - 1);
    const RegistryKey* doomed = parent ? parent->SubKey(change.names.back()) : nullptr;
    if (!doomed)
        return Done(ERROR_FILE_NOT_FOUND);
    // The check comes before any edit, so a refused delete leaves the tree as it was.
    if (change.refuseSubKeys && !doomed->SubKeys().empty())
        return Done(ERROR_ACCESS_DENIED);
    parent->DeleteSubKey(change.names.back());
    return Done(ERROR_SUCCESS, true);
}

RegistryChangeResult SetValue(RegistryKey& key, const RegistryChange& change)
{
    const RegistryValue* value = key.Value(change.valueName);
    // Writing the same type and data counts as no change, so changed stays false.
    if (value && value->type == change.type && value->data == change.data)
        return Done(ERROR_SUCCESS);
    key.SetValue(change.valueName, change.type, change.data);
    return Done(ERROR_SUCCESS, true);
}

void PutCount(std::string& out, std::size_t count)
{
    // Writes the low 32 bits, least significant byte first: 258 becomes the bytes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((count >> shift) & 0xFF));
}

void PutText(std::string& out, std::string_view text)
{
    PutCount(out, text.size());
    out.append(text);
}

void PutPath(std::string& out, const TRegistryPath& path)
{
    PutCount(out, path.size());
    for (const std::string& name : path)
        PutText(out, name);
}

std::optional<std::uint32_t> TakeCount(std::string_view& bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    std::uint32_t count = 0;
    // Reads the four bytes from last to first, undoing PutCount's little-endian order.
    for (int i = 3; i >= 0; --i)
        count = (count << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    bytes.remove_prefix(4);
    return count;
}

bool TakeText(std::string_view& bytes, std::string& text)
{
    const auto size = TakeCount(bytes);
    // A length larger than the bytes left means the change is cut off, and it fails rather than
    // reading past the end.
    if (!size || *size > bytes.size())
        return false;
    text.assign(bytes.substr(0, *size));
    bytes.remove_prefix(*size);
    return true;
}

bool TakePath(std::string_view& bytes, TRegistryPath& path, std::size_t depthLeft)
{
    const auto count = TakeCount(bytes);
    // The count is checked before resize, so damaged bytes cannot ask for a path deeper than
    // allowed.
    if (!count || *count > depthLeft)
        return false;
    path.resize(*count);
    for (std::string& name : path)
        if (!TakeText(bytes, name))
            return false;
    return true;
}

} // namespace

RegistryChangeResult ApplyRegistryChange(RegistryDocument& document, const RegistryChange& change)
{
    RegistryKey* key = document.Find(change.key);
    if (!key)
        return Done(ERROR_KEY_DELETED);
    switch (change.kind) {
    case TRegistryChangeKind::CreateKey: return CreateKeys(*key, change.names);
    case TRegistryChangeKind::DeleteKey: return DeleteKey(*key, change);
    case TRegistryChangeKind::SetValue: return SetValue(*key, change);
    case TRegistryChangeKind::DeleteValue:
        return key->DeleteValue(change.valueName) ? Done(ERROR_SUCCESS, true) : Done(ERROR_FILE_NOT_FOUND);
    }
    // Reached only for a kind value outside the four listed cases.
    return Done(ERROR_INVALID_PARAMETER);
}

void EncodeRegistryChange(const RegistryChange& change, std::string& out)
{
    out.push_back(static_cast<char>(change.kind));
    // The field order here must match DecodeRegistryChange exactly.
    out.push_back(change.refuseSubKeys ? 1 : 0);
    PutPath(out, change.key);
    PutPath(out, change.names);
    PutText(out, change.valueName);
    PutCount(out, change.type);
    PutText(out, change.data);
}

std::optional<RegistryChange> DecodeRegistryChange(std::string_view& bytes)
{
    // The kind byte must name one of the four kinds, and the flag byte must be 0 or 1.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) > static_cast<int>(TRegistryChangeKind::DeleteValue) ||
        static_cast<unsigned char>(bytes[1]) > 1)
        return std::nullopt;
    RegistryChange change(static_cast<TRegistryChangeKind>(bytes[0]));
    change.refuseSubKeys = bytes[1] == 1;
    bytes.remove_prefix(2);
    if (!TakePath(bytes, change.key, RegistryDocument::MaxDepth) ||
        !TakePath(bytes, change.names, RegistryDocument::MaxDepth - change.key.size()) ||
        !TakeText(bytes, change.valueName))
        return std::nullopt;
    const auto type = TakeCount(bytes);
    if (!type || !TakeText(bytes, change.data))
        return std::nullopt;
    change.type = *type;
    return change;
}
