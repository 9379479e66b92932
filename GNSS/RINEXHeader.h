#pragma once
// Header of a RINEX 2 observation file: station, receiver and antenna descriptions, the observation
// types with the store column each one goes to, the interval and the first and last epochs, and the
// flags of the observation types held and of the combinations the store has formed.
#include <istream>
#include <string>

#include "GNSS/RINEXFriends.h"
#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "matrix/matrix.h"

class RINEX;

class RINEXHeader {
public:
    // Observation-type codes: the position of the type in this list (C1 P1 P2 L1 L2 C2 S1 S2 D1 D2
    // C5 L5 D5 S5 C6 L6 D6 S6 C7 L7 D7 S7 C8 L8 D8 S8). A type name outside the list gets
    // ObsTypeUnknown, which names no store column.
    static constexpr unsigned short NObsTypes = 26;
    static constexpr unsigned short ObsTypeUnknown = 999;

    RINEXHeader();
    ~RINEXHeader();
    RINEXHeader(const RINEXHeader&) = delete;
    RINEXHeader& operator=(const RINEXHeader&) = delete;

    unsigned short GetNObs() { return nobs; }
    float GetInterval() { return interval; }
    void SetInterval(float in) { interval = in; }

    friend std::istream& operator>>(std::istream& in, RINEXHeader& hd);
    friend class RINEX;
    friend class RINEXData;
    friend std::istream& operator>>(std::istream& in, RINEXData& hd);
    TARVO_RINEX_FRIENDS;

    // Writer
    friend std::ostream& operator<<(std::ostream& out, RINEXHeader& head);
    friend std::ostream& operator<<(std::ostream& out, RINEXData& rd);

private:
    float version;           // format version
    char type;               // file type character ('O'); 0 when not read
    char satsystems;         // satellite system character; 0 when not read
    std::string pgm;         // at most 20 characters each unless noted
    std::string runby;
    std::string date;
    std::string mname;       // at most 60
    std::string mnumber;
    std::string observer;
    std::string agency;      // at most 40
    std::string recnumb, rectype, recversion;
    std::string antnumb, anttype;
    xyz X0;                  // approximate marker position, m
    bool xyz0read;
    neu Dp;                  // antenna eccentricity north, east, up, m
    bool neuread;
    unsigned short nobs;     // number of observation types
    matrix<unsigned short> obs;  // type code of each observation slot, in file order
    bool isobs;
    char wavelengthDefL1, wavelengthDefL2;
    float interval;          // s; -1 while neither the file nor the data have given one
    mjd obsfirst, obslast;
    std::string obsfirstts, obslastts;  // time systems, at most 3 characters
    // The file holds this observation type.
    bool iC1, iP1, iP2, iL1, iL2, iC2, iS1, iS2, iD1, iD2, iC5, iL5, iD5, iS5, iC6, iL6, iD6, iS6, iC7, iL7,
        iD7, iS7, iC8, iL8, iD8, iS8;
    // The store holds this combination.
    bool iPC1, iPC3, iPP3, iL3, iL4, iMW, iPC4, iPP4, iCL1, iCLI;
    // Path of the file read, for the messages (kept by the reset), and the number of its lines that the
    // last header read took, "END OF HEADER" included.
    std::string source;
    unsigned long nlines;

    void RINEXHeaderReset();
    // Reads the header records up to and including "END OF HEADER" (or to the end of the stream);
    // `warn` off reads the same records without the repeat warnings.
    void ReadHeader(std::istream& in, bool warn);
    void ParseRVersionType(const std::string& line);
    void ParsePgmRunByDate(const std::string& line);
    void ParseMarkerName(const std::string& line);
    void ParseMarkerNumber(const std::string& line);
    void ParseObsAgency(const std::string& line);
    void ParseX0(const std::string& line);
    void ParseDp(const std::string& line);
    void ParseTypesOfObs(const std::string& types);
    void ParseReceiver(const std::string& line);
    void ParseAntenna(const std::string& line);
    void ParseInterval(const std::string& line);
    void ParseObsFirst(const std::string& line);
    void ParseObsLast(const std::string& line);
    void GetObsString(unsigned short obs, char* obss);
    void RINEXHeaderWarning(const char* warn, unsigned long n);
    void RINEXHeaderWarning(const char* warn);
    // Ends the run; the message names the file and the line.
    [[noreturn]] void RINEXHeaderError(const std::string& error, unsigned long line);
    // The integer fields of a "TIME OF FIRST OBS" or "TIME OF LAST OBS" record fit the calendar epoch.
    void CheckEpochFields(const std::string& line, const char* label);
    // Flag of the observation type with the given code (null for codes outside the list).
    bool* TypeFlag(unsigned short code);
};

std::istream& operator>>(std::istream& in, RINEXHeader& hd);
