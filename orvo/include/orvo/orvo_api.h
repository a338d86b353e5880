#pragma once

// Everything the application calls in Orvo.dll is marked with ORVO_API. An internal base
// (RowListBase, NumberEditBase, InlineEdit ...) is not exported as a whole: only the
// operations its public subclasses offer the application carry ORVO_API.
#if defined(ORVO_BUILDING_DLL)
#define ORVO_API __declspec(dllexport)
#else
#define ORVO_API __declspec(dllimport)
#endif
