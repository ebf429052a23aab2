#pragma once
// O_ENVIARMAIL: a report sent by mail. The message goes into the user's outbox folder (the
// folder "buzon" of the output folder, the user's only) as one file, for the mail program to
// send: addressed to the recipients set for the company (the user variable "Rpt:Correo:"
// followed by the company code, addresses separated by commas), with the page-image index
// and every page it lists attached.
#include <string>
#include <string_view>

namespace suite {

struct MailResult {
  bool sent = false;
  std::string file;     // the message written
  std::string message;  // why nothing was written (Spanish)
};

std::string outbox_folder();
// The key of the company's recipients.
std::string mail_recipients_key(std::string_view company);

}  // namespace suite

// flag and the three empty texts and the last one are not used.
suite::MailResult O_ENVIARMAIL(int flag, std::string_view company, std::string_view,
                               std::string_view, std::string_view, std::string_view index_file,
                               std::string_view procedure, std::string_view);
