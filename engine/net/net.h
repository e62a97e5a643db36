// Network access for the engine: an HTTP client (GET and form POST on libcurl's multi interface),
// URL escaping, MD5 digests and a plain TCP byte socket.
//
// Guarantees: nothing here blocks a frame. HTTP requests advance only inside HttpClient::Poll(),
// which the App calls once per frame; a request is a shared handle that is safe to keep after its
// client is gone (it then reads as done and aborted). Only http and https URLs are fetched, also
// across redirects. Response bodies are capped (8 MiB by default). Log lines name a URL by its
// scheme, host and path only, never its query string (which can carry signatures).
//
// Not provided: cookies, custom headers, uploads other than url-encoded forms, streaming bodies,
// certificate pinning. ByteSocket resolves a host name at once (a DNS look-up can wait; numeric
// addresses and "localhost" do not), and it only sends: it never reads what the peer writes.
#pragma once

#include "engine/net/byte_socket.h"
#include "engine/net/http_client.h"
#include "engine/net/md5.h"
#include "engine/net/url.h"
