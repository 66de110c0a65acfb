#pragma once
// The server answered an HTTP call with an error status. The message is the server's own text.
#include <stdexcept>
#include <string>

namespace backend {

class ApiError : public std::runtime_error {
  public:
    ApiError(int statusCode, int grpcCode, std::string message)
        : std::runtime_error(message),
          statusCode_(statusCode),
          grpcCode_(grpcCode),
          message_(std::move(message)) {}

    int StatusCode() const { return statusCode_; }  // HTTP status, e.g. 401
    int GrpcCode() const { return grpcCode_; }      // the server's "code", 0 when it sent none
    const std::string& Message() const { return message_; }

  private:
    int statusCode_;
    int grpcCode_;
    std::string message_;
};

}  // namespace backend
