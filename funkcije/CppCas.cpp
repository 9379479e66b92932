/*
 * Reads the local wall clock and measures processor time. The date and time getters each take a
 * fresh reading through Update, so two calls in a row can straddle a second or midnight; Ascii
 * builds all its fields from one reading. Start and Stop are a separate pair on std::clock, linked
 * by casTece.
 */
#include "funkcije/CppCas.h"

#include <cstdio>

CppCas::CppCas() : rawtime(0), startUra(0), stopUra(0), timeinfo(nullptr), casTece(false), ascii{} {
    Update();
}

CppCas::CppCas(const CppCas& cas)
    : rawtime(cas.rawtime), startUra(0), stopUra(0), timeinfo(cas.timeinfo), casTece(cas.casTece), ascii{} {}

CppCas::~CppCas() { casTece = false; }

void CppCas::Update() {
    rawtime = std::time(nullptr);
    timeinfo = std::localtime(&rawtime);
}

char* CppCas::Ascii() {
    Update();
    // Without a local time (the conversion failed) the text is all zeros.
    std::tm zero{};
    // Cancels the +1900 and +1 in the formatting, so a failed conversion shows year 0 and month
    // 00.
    zero.tm_year = -1900;
    zero.tm_mon = -1;
    const std::tm& t = timeinfo ? *timeinfo : zero;
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d  %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    // The precision stops at 24 characters, which with the terminator exactly fills ascii.
    std::snprintf(ascii, sizeof ascii, "%.24s", text);
    return ascii;
}

int CppCas::LetoDt() {
    Update();
    return timeinfo ? timeinfo->tm_year + 1900 : 0;
}
int CppCas::MesecDt() {
    Update();
    return timeinfo ? timeinfo->tm_mon : 0;
}
int CppCas::DanDt() {
    Update();
    return timeinfo ? timeinfo->tm_mday : 0;
}
int CppCas::Ura() {
    Update();
    return timeinfo ? timeinfo->tm_hour : 0;
}
int CppCas::Min() {
    Update();
    return timeinfo ? timeinfo->tm_min : 0;
}
int CppCas::Sec() {
    Update();
    return timeinfo ? timeinfo->tm_sec : 0;
}

void CppCas::Start() {
    casTece = true;
    startUra = std::clock();
}

double CppCas::Stop() {
    // A second Stop without a new Start also ends here.
    if (!casTece) return 0.0;
    casTece = false;
    stopUra = std::clock();
    return static_cast<double>(stopUra - startUra) / static_cast<double>(CLOCKS_PER_SEC);
}

void CppCas::Pocakaj(int s) {
    const std::clock_t end = std::clock() + static_cast<std::clock_t>(s) * CLOCKS_PER_SEC;
    while (std::clock() < end) {
    }
}
