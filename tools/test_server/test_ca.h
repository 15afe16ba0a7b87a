#pragma once
// Certificates made fresh for each test server: a test CA, a server certificate it
// signs for 127.0.0.1 / ::1 / localhost, one for another host name only (host-name
// checks), and one signed by a second CA that nobody trusts (peer verification).
#include <string>

namespace test_server {

struct KeyAndCert {
  std::string cert_pem;
  std::string key_pem;
};

struct TestCertificates {
  std::string ca_pem;     // the CA the client is told to trust
  KeyAndCert server;      // trusted CA, right host
  KeyAndCert wrong_host;  // trusted CA, SAN "wrong-host.invalid" only
  KeyAndCert untrusted;   // unknown CA, right host
};

bool MakeTestCertificates(TestCertificates* out, std::string* error);

}  // namespace test_server
