#include "vcl/application.h"
#include "window/uMain.h"

int main(int argc, char* argv[]) {
  vcl::TApplication application(argc, argv);
  try {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->Run();
  } catch (const vcl::Exception& error) {
    vcl::Application->ShowException(error);
    return 1;
  } catch (...) {
    vcl::Application->HandleException(std::current_exception());
    return 1;
  }
  return 0;
}
