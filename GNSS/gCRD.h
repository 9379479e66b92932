#pragma once
// A-priori station coordinate list: positions with velocities and reference epochs, searched at each
// query, with readers of the whole list and of its labelled sections, and a writer of list lines.
#include <fstream>
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/ymdhms.h"
#include "matrix/matrix.h"

class gCRD {
public:
    gCRD();
    ~gCRD();
    gCRD(const gCRD&) = delete;
    gCRD& operator=(const gCRD&) = delete;

    // Stores the path; a list that cannot be opened ends the run.
    void SetFile(const std::string& path);

    // Position of the station at t, moved along its velocity; (0, 0, 0) when the station is not listed.
    xyz GetCRD(const std::string& name, const std::string& number, mjd& t);
    xyz GetCRD(const std::string& name, const std::string& number, mjd& t, xyz& vel);  // vel in m/yr
    xyz GetCRD(const std::string& name);
    bool IsSite() const { return IsSiteB; }

    long ReadCRDs(matrix<std::string>& names, matrix<xyz>& pos, matrix<xyz>& vel, matrix<mjd>& epochs);
    long ReadABSConst(matrix<std::string>& names, matrix<xyz>& values, const std::string& label);
    long ReadRELConst(matrix<std::string>& names, matrix<xyz>& values, const std::string& label);
    long ReadFixedStat(matrix<std::string>& names, const std::string& label);

    bool OpenOutputFile(const std::string& path);
    bool PrintGPoint(const std::string& name, const std::string& number, xyz& pos, xyz& vel, mjd& t);
    void CloseOutputFile();

private:
    std::string file;
    bool IsSiteB;  // whether the last position query found the station
    std::ofstream CRDOutput;
    long icrd;     // running number of the lines written
    ymdhms dm;     // scratch calendar epoch of the writer

    long ReadCRDs_Count();
    void ReadCRDs_Read(matrix<std::string>& names, matrix<xyz>& pos, matrix<xyz>& vel, matrix<mjd>& epochs);
    long ReadABSConst_Count(const std::string& label);
    void ReadABSConst_Read(matrix<std::string>& names, matrix<xyz>& values, const std::string& label);
    long ReadRELConst_Count(const std::string& label);
    void ReadRELConst_Read(matrix<std::string>& names, matrix<xyz>& values, const std::string& label);
    void ReadFixedStat_Read(matrix<std::string>& names, const std::string& label);
    void TestFileSet() const;
    xyz Query(const std::string& name, const std::string& number, mjd& t, xyz& vel);
};
