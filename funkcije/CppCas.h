#pragma once
// Local wall clock, run date text and a processor-time stopwatch.
#include <ctime>

class CppCas {
public:
    CppCas();
    CppCas(const CppCas& cas);
    CppCas& operator=(const CppCas&) = default;
    ~CppCas();

    // "YYYY-MM-DD  hh:mm:ss" of the local time now (20 characters).
    char* Ascii();
    int LetoDt();   // year, four digits
    int MesecDt();  // month counted from 0
    int DanDt();    // day of the month
    int Ura();      // hour
    int Min();      // minute
    int Sec();      // second

    void Start();
    double Stop();  // s of processor time since Start; 0 when not running
    void Pocakaj(int s);  // busy wait of s seconds of processor time

private:
    void Update();

    std::time_t rawtime;   // calendar time of the last Update
    std::clock_t startUra; // processor clock at Start
    std::clock_t stopUra;  // processor clock at Stop
    std::tm* timeinfo;     // local time of rawtime (the library's shared buffer, or null)
    bool casTece;          // the stopwatch is running
    char ascii[25];        // text returned by Ascii
};
