/*
 * Builds a throwaway certificate set with OpenSSL and hands it back as PEM text.
 * MakeTestCertificates creates two self-signed CAs, then Leaf makes a fresh key for each server
 * certificate and has MakeCert sign it with one of the CA keys. The CA keys are not exported, so
 * nothing more can be issued once the call returns. OpenSSL objects are held by unique_ptr, which
 * frees them on early returns too.
 */
#include "tools/test_server/test_ca.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace test_server {
namespace {

// One deleter serves all four OpenSSL types; overload resolution picks the matching free function.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

Key NewKey() { return Key(EVP_EC_gen("P-256")); }

// Builds an extension from OpenSSL's configuration-style text. The context supplies the subject
// and issuer that the key identifiers are computed from. X509_add_ext stores a copy, so ext is
// still freed here.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// A certificate for `key`, signed by `issuer_key` (itself when `issuer` is null).
Cert MakeCert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, bool is_ca, const char* san) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clears the top bit, so 0xFF becomes 0x7F and the serial's DER form needs no extra leading zero
  // byte.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting an hour back tolerates a client whose clock runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  // Must come before the extensions, since the subject key identifier is a hash of this key.
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Skarnvald test"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool ok = true;
  // For a self-signed certificate the authority identifier is taken from this one, so this must be
  // added first.
  ok &= AddExt(cert.get(), signer, NID_subject_key_identifier, "hash");
  ok &= AddExt(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  if (is_ca) {
    ok &= AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    ok &= AddExt(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ok &= AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    ok &= AddExt(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    ok &= AddExt(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    ok &= AddExt(cert.get(), signer, NID_subject_alt_name, san);
  }
  // Signing comes last because the signature covers everything set above.
  if (!ok || X509_sign(cert.get(), issuer_key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

// The data belongs to the BIO and has no terminating zero, so it is copied by length.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(n));
}

std::string CertPem(X509* cert) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), cert);
  return BioText(bio.get());
}

std::string KeyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  return BioText(bio.get());
}

// Writes to out only after both steps succeed. The common name is the same for every leaf; the
// host is told apart by san alone.
bool Leaf(X509* ca, EVP_PKEY* ca_key, const char* san, KeyAndCert* out) {
  Key key = NewKey();
  if (!key) return false;
  Cert cert = MakeCert(key.get(), "test server", ca, ca_key, false, san);
  if (!cert) return false;
  out->cert_pem = CertPem(cert.get());
  out->key_pem = KeyPem(key.get());
  return true;
}

}  // namespace

bool MakeTestCertificates(TestCertificates* out, std::string* error) {
  const char* right_host = "IP:127.0.0.1,IP:::1,DNS:localhost";
  Key ca_key = NewKey();
  Key other_ca_key = NewKey();
  if (!ca_key || !other_ca_key) {
    if (error) *error = "key generation failed";
    return false;
  }
  Cert ca = MakeCert(ca_key.get(), "Skarnvald test CA", nullptr, ca_key.get(), true, nullptr);
  Cert other_ca = MakeCert(other_ca_key.get(), "Untrusted test CA", nullptr, other_ca_key.get(), true, nullptr);
  // Stops at the first failure, so leaves made before it stay in out. The untrusted leaf names the
  // same hosts as the server one, leaving the signing CA as the reason to reject it.
  if (!ca || !other_ca || !Leaf(ca.get(), ca_key.get(), right_host, &out->server) ||
      !Leaf(ca.get(), ca_key.get(), "DNS:wrong-host.invalid", &out->wrong_host) ||
      !Leaf(other_ca.get(), other_ca_key.get(), right_host, &out->untrusted)) {
    if (error) *error = "certificate generation failed";
    return false;
  }
  out->ca_pem = CertPem(ca.get());
  return true;
}

}  // namespace test_server
