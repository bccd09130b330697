// The window messages, styles and codes the device's window system works with: the
// platform's window vocabulary, under the device's names.
#pragma once

#include "windowing/WindowMessages.h"

namespace device {

namespace MessageId = windowing::MessageId;
namespace Style = windowing::Style;
namespace ExStyle = windowing::ExStyle;
namespace OwnerDraw = windowing::OwnerDraw;
namespace ActivateState = windowing::ActivateState;
namespace VirtualKey = windowing::VirtualKey;
namespace ButtonNotification = windowing::ButtonNotification;
namespace DialogCode = windowing::DialogCode;

using windowing::DrawItemData;
using windowing::high_word;
using windowing::kIdCancel;
using windowing::kIdOk;
using windowing::low_word;
using windowing::make_lparam;
using windowing::make_wparam;

} // namespace device
