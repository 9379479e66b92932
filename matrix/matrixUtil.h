#pragma once

// Exchanges two values.
template <class T>
void SWAP(T& x, T& y) {
    T t = x;
    x = y;
    y = t;
}
