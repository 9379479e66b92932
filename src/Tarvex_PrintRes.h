#pragma once
// Residual file of the final solution (binary, little-endian) and its summary on standard output.
//
// Layout: int16 n, then n int16 satellite numbers of the store's satellite list; then per epoch with
// at least one used observation: uint32 MJD, 12-byte extended seconds of the day (80-bit x87 value
// and 2 padding bytes), int32 m, and m entries of int16 satellite, int16 type (1 P1-C1, 2 P2-C1,
// 5 L4) and a 12-byte extended residual, m (computed minus observed).
class TarvexC;

void PrintRes(TarvexC& gc);
