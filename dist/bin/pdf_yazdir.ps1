# Makes a PDF of a ticket or report page and prints it on the default printer.
#   powershell.exe -ExecutionPolicy Bypass -File pdf_yazdir.ps1 PAGE.html OUT.pdf
param(
    [Parameter(Mandatory = $true, Position = 0)][string]$Html,
    [Parameter(Mandatory = $true, Position = 1)][string]$Pdf
)
$ErrorActionPreference = 'Stop'

# Both files are removed when the script ends: the page once the PDF is made,
# the PDF once the program that prints it has ended.
try {
    # A Chromium-based browser prints the page to PDF headless.
    $browsers = @(
        "${env:ProgramFiles(x86)}\Microsoft\Edge\Application\msedge.exe",
        "$env:ProgramFiles\Microsoft\Edge\Application\msedge.exe",
        "$env:ProgramFiles\Google\Chrome\Application\chrome.exe",
        "${env:ProgramFiles(x86)}\Google\Chrome\Application\chrome.exe"
    )
    $browser = $browsers | Where-Object { $_ -and (Test-Path -LiteralPath $_) } | Select-Object -First 1
    if (-not $browser) {
        throw "No browser found to make the PDF."
    }
    $uri = ([System.Uri](Resolve-Path -LiteralPath $Html).Path).AbsoluteUri
    $arguments = @('--headless', '--disable-gpu', '--no-pdf-header-footer',
                   "--print-to-pdf=`"$Pdf`"", "`"$uri`"")
    Start-Process -FilePath $browser -ArgumentList $arguments -Wait -WindowStyle Hidden

    for ($i = 0; $i -lt 50 -and -not (Test-Path -LiteralPath $Pdf); $i++) {
        Start-Sleep -Milliseconds 200
    }
    if (-not (Test-Path -LiteralPath $Pdf)) {
        throw "The PDF was not made: $Pdf"
    }

    Remove-Item -LiteralPath $Html -Force -ErrorAction SilentlyContinue

    # The program registered for PDF files prints it on the default printer.
    Start-Process -FilePath $Pdf -Verb Print -WindowStyle Hidden -Wait
} finally {
    Remove-Item -LiteralPath $Html, $Pdf -Force -ErrorAction SilentlyContinue
}
