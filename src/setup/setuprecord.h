#pragma once

#include <QString>

namespace qv {

// How the bundle's web pages ask for the operator's password.
enum class WebAuthentication
{
    Basic,
    Md5, // HTTP digest authentication
};

// The answers of the setup window, one field per control (named after the control).
struct SetupRecord
{
    QString webname;
    QString port;
    QString adminmail;
    WebAuthentication authentication = WebAuthentication::Basic;
    QString username;
    QString password;
    QString snorthomeedit;
    QString primarydns;
    QString secondarydns;
    QString nic; // the adapter's number in the adapter list, from 1; may be empty
};

} // namespace qv
