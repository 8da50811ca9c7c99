// Reads the text form format into a TFormObject tree:
//
//   object MainForm: TMainForm
//     Caption = 'Tracks'#9'list' +
//       ' continued'
//     Font.Name = 'Arial'
//     Options = [woBold, woWide]
//     Items.Strings = (
//       'one'
//       'two')
//     Columns = <
//       item
//         Width = 40
//       end>
//     Data = {
//       0A0B0C}
//     object Play: TButton
//       OnClick = PlayClick
//     end
//   end
//
// Malformed text raises EReadError with the line number; nesting is limited,
// so no input can exhaust the stack.
#pragma once

#include "platform/classes/core/FormTree.h"

#include <string_view>

// Objects, lists and collections nested deeper than this are refused.
constexpr int32_t MaxFormNesting = 64;

TFormObject ParseFormText(std::string_view Text);
