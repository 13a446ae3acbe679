// Result codes of the device manager and the kinds of its message boxes.
#pragma once

#include <d3d8.h>

constexpr HRESULT D3DHANDLER_ERR_NODIRECT3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT D3DHANDLER_ERR_NOCOMPATIBLEDEVICES = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT D3DHANDLER_ERR_NOWINDOWABLEDEVICES = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT D3DHANDLER_ERR_NOHARDWAREDEVICE = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT D3DHANDLER_ERR_HALNOTCOMPATIBLE = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT D3DHANDLER_ERR_NOWINDOWEDHAL = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT D3DHANDLER_ERR_NODESKTOPHAL = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT D3DHANDLER_ERR_NOHALTHISMODE = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT D3DHANDLER_ERR_NONZEROREFCOUNT = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT D3DHANDLER_ERR_MEDIANOTFOUND = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT D3DHANDLER_ERR_RESETFAILED = static_cast<HRESULT>(0x8200000Cu);

// Message-box kinds of CD3DHandler::ShowError.
constexpr int D3DHANDLER_MSG_FATAL = 1;             // the program ends after the box
constexpr int D3DHANDLER_MSG_SWITCH_TO_REF = 2;     // carries on with the reference device

// The text shown for a result code, without the line that the kind adds.
const char* D3DHandlerErrorText(HRESULT code);
