#pragma once

#include <QString>

namespace qv {

// The fields of the six output plugin forms, as the page shows them. Texts are as typed.

enum class TFileOutputChoice
{
    full,       // "output alert_full: "
    fast,       // "output alert_fast: "
    unified,    // "output alert_unified: "
    unifiedlog, // "output log_unified: "
    tcpdump,    // "output log_tcpdump: "
};

struct TFileOutputForm
{
    TFileOutputChoice choice = TFileOutputChoice::full;
    QString filename;

    bool operator==(const TFileOutputForm &) const = default;
};

struct TSyslogOutputForm
{
    QString facility;
    QString priority;
    bool cons = false;   // LOG_CONS
    bool ndelay = false; // LOG_NDELAY
    bool perror = false; // LOG_PERROR
    bool pid = false;    // LOG_PID
    QString host;
    QString port;

    bool operator==(const TSyslogOutputForm &) const = default;
};

struct TDatabaseOutputForm
{
    bool log = false; // "log" rather than "alert"
    QString type;
    QString host;
    QString port;
    QString dbname;
    QString user;
    QString password;
    QString sensor;
    QString encoding;
    QString detail;

    bool operator==(const TDatabaseOutputForm &) const = default;
};

enum class TXmlProtocol
{
    file,
    tcp,
    http,
    https,
};

enum class TXmlEncoding
{
    hex,
    ascii,
    base64,
};

struct TXmlOutputForm
{
    bool log = false;
    TXmlProtocol protocol = TXmlProtocol::file;
    QString file;
    QString host;
    QString port;
    QString clientcert;
    QString privatekey;
    QString servercert;
    QString serverfile;
    QString sanatize; // blank-separated entries
    TXmlEncoding encoding = TXmlEncoding::hex;
    QString detail;

    bool operator==(const TXmlOutputForm &) const = default;
};

struct TSnmpOutputForm
{
    QString sensorid;
    bool inform = false; // "inform" rather than "trap"
    QString version;
    QString port;
    QString security;
    bool auth = false;
    bool priv = false;
    QString authprotocol;
    QString authpassword;
    QString cipher;
    QString privpassword;
    QString address;
    QString community;

    bool operator==(const TSnmpOutputForm &) const = default;
};

struct TCsvOutputForm
{
    QString file;
    QString options;

    bool operator==(const TCsvOutputForm &) const = default;
};

} // namespace qv
