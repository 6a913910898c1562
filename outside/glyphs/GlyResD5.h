#pragma once
// The glyph library: button pictures by number. Numbers 1 to GetMaxBmpID() are valid; a valid
// number the library holds no picture for answers 0 from LoadBmp.
//
// LoadBmp(id, buffer, capacity) gives picture id as the bytes of a Windows bitmap file (24 bits,
// bottom-up rows). It returns the size of that file and writes it to buffer when capacity is at
// least that size; with a smaller capacity (or a null buffer) nothing is written, so a caller asks
// for the size first. It returns 0 when there is no picture id, and never writes past capacity.
// A picture is a strip of square images side by side; its bottom-left pixel is the transparent
// colour.

#define GLYRES_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

GLYRES_EXPORT int GetMaxBmpID(void);
GLYRES_EXPORT int LoadBmp(int id, unsigned char* buffer, int capacity);

#ifdef __cplusplus
}
#endif
