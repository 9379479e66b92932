/*
 * Supplies one macro that, expanded inside a class body, lets a fixed set of free functions and
 * one struct reach that class's private members. The names its signatures use are only
 * forward-declared, except the matrix template, which comes from its header. RINEXHeader expands
 * it in its public section, though friend declarations mean the same under any access label.
 */
#pragma once
// The run's steps that read and change the fields of the observation header and store directly.
// Declared here once so that the two classes grant them the same access.
#include "matrix/matrix.h"

class TarvexC;
struct IonoObsModel;
// ObserveRecord returns this type by value. An incomplete type is enough to declare that, but the
// full definition must be visible where the function is defined or called.
struct RecordObs;
class CompactTEQC;
// GNSS/RINEXHeader.h includes this header before it defines the class, so the name has to be
// introduced here without including that file back.
class RINEXHeader;
class RINEXData;

// Friendship goes to an exact signature: if a step's definition changes, say from long& ix to long
// ix, it becomes a different function and its uses of private members stop compiling until the
// entry here matches. That is why each ApplyMultipath overload has its own entry. The last entry
// has no semicolon, so the class that expands the macro writes it. Every line but the last must
// end in its backslash, and a // comment between them would swallow the entries after it.
#define TARVO_RINEX_FRIENDS                                                                              \
    friend void ReadFiles(TarvexC& gc);                                                                  \
    friend void GetReceiverProperties(TarvexC& gc);                                                      \
    friend void ApplyCorrections(TarvexC& gc);                                                           \
    friend void CorrectRecClock(TarvexC& gc);                                                            \
    friend void SetGlonassFrequency(TarvexC& gc);                                                        \
    friend void ApplyDCB(TarvexC& gc);                                                                   \
    friend void CalculateAE(TarvexC& gc);                                                                \
    friend void SetLinearCombinations(TarvexC& gc);                                                      \
    friend void GetEclipsing(TarvexC& gc);                                                               \
    friend void SetAmbiguities(TarvexC& gc);                                                             \
    friend void PhaseWindUp(TarvexC& gc);                                                                \
    friend void SetUnknowns(TarvexC& gc);                                                                \
    friend void SetUnknowns_RecGPSDCB(TarvexC& gc);                                                      \
    friend void SetUnknowns_SatGPSDCB(TarvexC& gc, long& ix);                                            \
    friend void SetUnknowns_SatGLNDCB(TarvexC& gc, long& ix);                                            \
    friend void SetUnknowns_L4Amb(TarvexC& gc, long& ix);                                                \
    friend void SetIonoIntervals(TarvexC& gc, long& ix);                                                 \
    friend void PrintSet(TarvexC& gc);                                                                   \
    friend void PrintEclipsingSatellite(TarvexC& gc);                                                    \
    friend void ProcIono(TarvexC& gc);                                                                   \
    friend RecordObs ObserveRecord(TarvexC& gc, const IonoObsModel& m, long i, long k, short s, bool ionOK); \
    friend void PrintResults(TarvexC& gc);                                                               \
    friend void PrintRes(TarvexC& gc);                                                                   \
    friend void ProcIonoEph(TarvexC& gc);                                                                \
    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp1, CompactTEQC& mp2,    \
                               bool isMP1, bool isMP2, bool verbose);                                    \
    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply,           \
                               bool verbose);                                                            \
    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply,           \
                               bool verbose, matrix<long double>& out);                                  \
    friend struct RINEXTestAccess
