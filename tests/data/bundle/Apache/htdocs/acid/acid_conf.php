<?php
$DBtype = "mysql";
$alert_dbname   = "snort";
$DBlib_path = "C:\marshlight\php\adodb";
$ChartLib_path = "C:\marshlight\php\jpgraph\src";
$chart_file_format = "png";
?>
